#pragma once
// Tracks, predicted positions, distance and bearing, and the range statistics.
#include <cstdint>

#include "station/DayTime.h"

namespace aerotrace {

class Station;

class Tracks {
public:
    explicit Tracks(Station& station);

    // Every accepted position: latitude and longitude in degrees, altitude in feet.
    void AppendTrackPoint(int slot, double latitude, double longitude, int32_t altitude,
                          DayTime frameTime);
    // Predicted positions, distance and bearing, range statistics, for every used slot.
    void guesposition();

private:
    Station& station_;
};

}  // namespace aerotrace
