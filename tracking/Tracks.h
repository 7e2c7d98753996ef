#pragma once
// Tracks, predicted positions, distance and bearing, and the range statistics.
#include <cstdint>
#include <vector>

#include "station/DayTime.h"
#include "station/MapPoint.h"
#include "tracking/CachedByBits.h"

namespace aerotrace {

class Clock;
class MapView;
class MessageList;
class PlaneTable;
struct Projection;

// What the tracks read and write.
struct TracksParts {
    const Clock& clock;  // the age of a position, for its prediction
    MessageList& memo1;  // "RAW-data and Info": a track thinned out
    PlaneTable& planes;  // the track points, predictions, distances and bearings
    MapView& view;       // the receiver, the range display, the projection
};

// The receiver's range statistics: per 5-degree sector of bearing and per altitude band the
// farthest and the nearest position seen. Entry number = sector * 4 + band, the order the
// position files store them in.
constexpr int kRangeSectors = 72;
constexpr int kRangeBands = 4;  // below 10,000 ft, 10,000-19,999, 20,000-29,999, 30,000 up
constexpr int kRangeEntries = kRangeSectors * kRangeBands;
constexpr double kRangeMaximumStart = 0.0;    // km
constexpr double kRangeMinimumStart = 200.0;  // km: nearer positions only are recorded

struct RangeEntry {
    double range = 0;  // km
    MapPoint point;    // where it was seen; payload word 0 = altitude in feet
};

struct RangeStats {
    RangeEntry maximum[kRangeEntries];
    RangeEntry minimum[kRangeEntries];

    static int entryIndex(int sector, int band) { return sector * kRangeBands + band; }
    // Sector of a bearing in radians clockwise from north: whole degrees 0..359, div 5.
    static int sectorOf(double bearing);
    // Band of an altitude in feet: altitude div 10,000, limited to 0..3.
    static int bandOf(int32_t altitudeFeet);
};

class Tracks {
  public:
    static constexpr int kTrackCompressAt = 511;  // trackLast of a full track

    explicit Tracks(const TracksParts& parts);

    // Every accepted position: latitude and longitude in degrees, altitude in feet. A full
    // track is thinned to every second point first.
    void AppendTrackPoint(int slot, double latitude, double longitude, int32_t altitude,
                          DayTime frameTime);
    // Predicted positions, distance and bearing, range statistics, for every used slot.
    void guesposition();

    // Every maximum entry to 0 km, every minimum entry to 200 km, each at the receiver.
    void resetRangeStatistics(const MapPoint& receiver);
    // The projection pass over the 288 maximum and 288 minimum points.
    void projectRangeStatistics(const Projection& projection);

    RangeStats range;

  private:
    struct SinCos {
        double sin = 0, cos = 1;
    };
    struct DistanceBearing {
        double distance = 0, bearing = 0;
    };
    // What one slot's last redraw computed from its inputs, kept so that an aircraft that
    // sent nothing new since costs no sine, cosine or arc tangent.
    struct SlotTrig {
        CachedByBits<double> cosLatitude;  // of the latitude in degrees
        CachedByBits<SinCos> heading;
        // From the latitude and longitude, and the receiver's latitude and longitude.
        CachedByBits<DistanceBearing, 4> measured;
    };

    void predict(int slot, const Projection& projection, SlotTrig& trig);
    void measure(int slot, const Projection& projection, SlotTrig& trig);
    // The cosine of the slot's latitude in degrees.
    double cosLatitude(double latitudeDeg, SlotTrig& trig);

    TracksParts parts_;
    std::vector<SlotTrig> trig_;  // per slot, grown to the highest slot in use
};

}  // namespace aerotrace
