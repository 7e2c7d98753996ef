#pragma once
// One geographic point with its projection: the element of every displayed point list.
#include <cstdint>
#include <cstring>

#include "station/DayTime.h"

namespace aerotrace {

struct MapPoint {
    double longitude = 0;  // radians, east positive
    double latitude = 0;   // radians, north positive
    double cosLat = 0;     // cached by sincos whenever the latitude is set
    double sinLat = 0;
    int32_t x = 0;  // pixels from the centre of the drawing surface, right positive
    int32_t y = 0;  // pixels from the centre, down positive
    bool visible = false;
    int32_t payload[3] = {0, 0, 0};  // meaning set by the holding list

    // Both coordinates exactly 0: lifts the pen in a polyline.
    bool isBreak() const { return longitude == 0 && latitude == 0; }

    // Track, prediction and range points keep the altitude in the first payload word
    // and a DayTime in the second and third.
    int32_t altitude() const { return payload[0]; }
    void setAltitude(int32_t feet) { payload[0] = feet; }
    DayTime payloadTime() const {
        DayTime t;
        std::memcpy(&t, &payload[1], sizeof t);
        return t;
    }
    void setPayloadTime(DayTime t) { std::memcpy(&payload[1], &t, sizeof t); }
};

using TrackPoint = MapPoint;

}  // namespace aerotrace
