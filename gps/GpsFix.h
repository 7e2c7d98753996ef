#pragma once
// The latest fix of the GPS receiver as its NMEA sentences gave it. Each field keeps its last
// value until a sentence supplies a new one.
#include <array>
#include <cstdint>

#include "station/DayTime.h"

namespace aerotrace {

// One satellite of the sky plot, from the GSV sentences.
struct GpsSatellite {
    int32_t number = -1;    // -1: the entry is empty
    int32_t elevation = 0;  // degrees
    int32_t azimuth = 0;    // degrees
    int32_t snr = -1;       // signal-to-noise ratio; -1 while not tracked
};

struct GpsFix {
    static constexpr int kSatelliteEntries = 17;

    double longitude = 0;        // degrees, east positive
    double latitude = 0;         // degrees, north positive
    double altitude = 0;         // metres
    double geoidSeparation = 0;  // metres
    double speed = 0;            // knots
    double course = 0;           // degrees
    DayTime fixTime = 0;         // today's local date plus the sentence's time of day (UTC)
    DayTime fixDate = 0;
    bool valid = false;  // RMC or GLL status "A"
    int32_t satellitesInUse = 0;
    int32_t fixMode = 0;                                                // GSA: 1 no fix, 2 2D, 3 3D
    int32_t fixQuality = 0;                                             // GGA: 0 .. 8
    int32_t messageCount = 0, messageNumber = 0, satellitesInView = 0;  // GSV; -1 when unread
    double pdop = 0, hdop = 0, vdop = 0;
    std::array<GpsSatellite, kSatelliteEntries> satellites{};

    void markSatellitesEmpty() {
        for (GpsSatellite& s : satellites) s.number = -1;
    }
};

}  // namespace aerotrace
