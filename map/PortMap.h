#pragma once
// The airport position index: which cells of the globe, folded to 90 x 90 degrees, lie near
// an airport.
#include <cstdint>

namespace aerotrace {

class TPortMap {
public:
    TPortMap();

    void Clear();
    // Combined cell value around (lon, lat) in degrees; a cleared bit marks an airport at one
    // of the eight positions sharing these coordinates modulo 90 degrees.
    uint8_t Lookup(double longitude, double latitude);
};

}  // namespace aerotrace
