#include "map/PortMap.h"

#include <cmath>
#include <cstring>

#include "map/Projection.h"

namespace aerotrace {

TPortMap::TPortMap() : grid_(new uint8_t[std::size_t(kCells) * kCells]) {
    Clear();
}

void TPortMap::Clear() {
    std::memset(grid_.get(), kEmpty, std::size_t(kCells) * kCells);
    cellsPerDegree = 30.0;
}

uint8_t TPortMap::Locate(double lon, double lat) {
    // Airport files and decoded positions may hold anything: fold every finite value into
    // range, so no cell outside the grid is ever touched.
    if (!std::isfinite(lon)) lon = 0;
    if (!std::isfinite(lat)) lat = 0;
    if (lon < 0) lon += 360;
    if (lon >= 360) lon -= 360;
    if (lon < 0 || lon >= 360) lon -= 360 * std::floor(lon / 360);
    if (lat < -90) lat += 180;
    if (lat >= 90) lat -= 180;
    if (lat < -90 || lat >= 90) lat -= 180 * std::floor((lat + 90) / 180);

    int64_t x = roundEven(lon * cellsPerDegree);
    int64_t y = roundEven(lat * cellsPerDegree);
    // A longitude just below 360 rounds to the cell of 360, which is 0 degrees: quarter 0.
    static constexpr uint8_t kQuarterMask[4] = {0xFE, 0xFD, 0xFB, 0xF7};
    m_ = kQuarterMask[(x / kFold) % 4];
    // Southern hemisphere: the cleared bit moves to the high half.
    if (y < 0) m_ = uint8_t(m_ * 16 + 15);
    x %= kFold;
    y = ((y % kFold) + kFold) % kFold;
    if (x < 0) x += kFold;
    x_ = int(x);
    y_ = int(y);
    return grid_[offset(x_, y_)];
}

uint8_t TPortMap::Lookup(double lon, double lat) {
    Locate(lon, lat);
    return grid_[offset(x_, y_)] & grid_[offset(x_ + 1, y_)] & grid_[offset(x_ - 1, y_)] &
           grid_[offset(x_, y_ + 1)] & grid_[offset(x_, y_ - 1)];
}

bool TPortMap::Mark(double lon, double lat) {
    const uint8_t near = Lookup(lon, lat);
    const bool accepted = near == kEmpty || near == m_;
    grid_[offset(x_, y_)] &= m_;
    return accepted;
}

}  // namespace aerotrace
