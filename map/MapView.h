#pragma once
// The view state (centre, zoom, drawing surface), the receiver location and the projection.
#include "station/MapPoint.h"

namespace aerotrace {

class Station;

class MapView {
public:
    explicit MapView(Station& station);

    // Sets the receiver location (radians) and resets the range statistics.
    void NewReceiverPosition(double latitude, double longitude);

    MapPoint ReceiverPosition;  // the receiver location, radians

private:
    Station& station_;
};

}  // namespace aerotrace
