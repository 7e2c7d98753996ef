#pragma once
// One aircraft slot of the aircraft table.
#include <cstddef>
#include <cstdint>

#include "station/DayTime.h"
#include "station/FixedText.h"
#include "station/MapPoint.h"
#include "tracking/AirframeRecord.h"

namespace aerotrace {

constexpr int kTrackPoints = 512;
constexpr double kNoDistance = 100000.0;
constexpr double kUnknownHeading = -10.0;

struct PlaneRecord {
    bool used = false;
    bool stale = false;  // silent for more than 10 s at the last table refresh
    bool airborne = true;
    uint32_t address = 0;
    DayTime firstSeen = 0;
    DayTime lastSeen = 0;
    DayTime lastPositionTime = 0;  // 0 = no position yet

    // Last received 17-bit CPR values of each format; 0 = none.
    int32_t cprLatEven = 0, cprLatOdd = 0, cprLonEven = 0, cprLonOdd = 0;
    DayTime cprTimeEven = 0, cprTimeOdd = 0;
    int32_t cprKindEven = 0, cprKindOdd = 0;  // 1 airborne, 2 surface
    int32_t positionQuality = 0;              // -5..5
    int32_t verticalRate = 0;                 // feet per minute, negative = descending

    double latitude = 0, longitude = 0;  // degrees; 0 = unknown
    MapPoint predicted;                  // payload: altitude and the time of the prediction
    int32_t altitude = 0;                // feet; 0 = unknown
    uint32_t colour = 0;                 // 0x00BBGGRR

    // Up to 512 points in order of arrival, index 0 oldest: trackLast + 1 points at track.
    // The block comes from the table's track pool and grows with the track; none until the
    // first point.
    TrackPoint* track = nullptr;
    int32_t trackLast = -1;     // index of the newest point; -1 = empty
    int32_t trackCapacity = 0;  // points the block holds; 0 = no block

    double speed = 0;                  // knots; 0 = unknown
    double heading = kUnknownHeading;  // radians clockwise from north, -pi..pi
    double distance = kNoDistance;     // km from the receiver
    double bearing = 0;                // radians from the receiver
    // The ground velocity fields (direction and value east-west, then north-south) that
    // speed and heading were computed from, with bit 31 set; 0 when they came otherwise.
    uint32_t groundVelocityCode = 0;
    int32_t interrogator = -1;  // last accepted DF11 interrogator code; -1 = none
    int32_t tableRow = 0;
    int32_t symbolClass = 1;  // 0 heavy, 1 normal, 2 slow, 3 fast
    FixedText<8> ident;       // callsign, trailing blanks kept
    uint16_t squawk = 0;      // 12 bits, 3 per octal digit; 0 = unknown
    FixedText<4> squawkText;

    // Last: only a new aircraft and the windows read it, so decoding a frame leaves the
    // record's last cache line alone.
    AirframeRecord airframe;
};

// The table lays its records on cache lines; the fields are ordered to leave no holes.
static_assert(sizeof(PlaneRecord) % 64 == 0);
// The part of a record that decoding a frame of a known aircraft reads and writes.
inline constexpr std::size_t kPlaneRecordDecodedBytes = offsetof(PlaneRecord, airframe);

}  // namespace aerotrace
