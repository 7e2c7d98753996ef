/*
 * Turns a range of degrees into whole one-degree cells, names the picture of each cell, and
 * remembers which cells are land. The resolution functions trade detail for span, so that the
 * mosaic stays a manageable size.
 */
#include "map/SrtmCells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace aerotrace {

std::string srtmCellFile(int latitude, int longitude) {
    char name[16];
    // The remainders bound the digits so the name fits the buffer: -5 and -70 give S05W070.jpg.
    std::snprintf(name, sizeof name, "%c%02d%c%03d.jpg", latitude < 0 ? 'S' : 'N',
                  std::abs(latitude) % 100, longitude < 0 ? 'W' : 'E', std::abs(longitude) % 1000);
    return name;
}

std::string srtmCellPath(int latitude, int longitude) {
    return std::string("tiles/") + (latitude < 0 ? "S/" : "N/") + (longitude < 0 ? "W/" : "E/") +
           srtmCellFile(latitude, longitude);
}

// Wraps into -180 to 179: 190 becomes -170, and 180 becomes -180. The remainder of a negative
// number is negative, hence the correction.
int srtmCellLongitude(int longitude) {
    int l = (longitude + 180) % 360;
    if (l < 0) l += 360;
    return l - 180;
}

bool SrtmLandTable::read(const std::string& bytes) {
    // A wrong length leaves the cells untouched.
    if (bytes.size() != kBytes) return false;
    std::copy(bytes.begin(), bytes.end(), cells_.begin());
    return true;
}

bool SrtmLandTable::inTable(int latitude, int longitude) {
    return latitude >= -60 && latitude <= 60 && longitude >= -180 && longitude <= 179;
}

bool SrtmLandTable::land(int latitude, int longitude) const {
    // Outside the table nothing is known, so the cell counts as land and may be requested.
    return !inTable(latitude, longitude) || cells_[index(latitude, longitude)] != 0;
}

void SrtmLandTable::markSea(int latitude, int longitude) {
    if (inTable(latitude, longitude)) cells_[index(latitude, longitude)] = 0;
}

SrtmCellRange srtmCellRange(double minLongitude, double maxLongitude, double minLatitude,
                            double maxLatitude) {
    // Rounding to nearest, ties to even (the default rounding mode).
    const auto whole = [](double degrees) { return int(std::nearbyint(degrees)); };
    // Widens outwards to whole degrees: 10.3 to 12.2 becomes 9.8 and 12.7, then 10 and 13. Ties to
    // even leave a bound of 10 alone but move a lower bound of 11 to 10.
    SrtmCellRange r{whole(minLongitude - 0.5), whole(maxLongitude + 0.5), whole(minLatitude - 0.5),
                    whole(maxLatitude + 0.5)};
    // Keeps east above west across the date line: 170 to -170 becomes 170 to 190.
    if (r.east < r.west) r.east += 360;
    return r;
}

// Below 40 cells the width peaks at 19 cells of 200 pixels, 3800 in all.
int srtmHorizontalResolution(int span) {
    if (span >= 40) return 50;
    if (span >= 27) return 75;
    if (span >= 20) return 100;
    if (span >= 10) return 200;
    if (span >= 7) return 300;
    return 600;
}

int srtmVerticalResolution(int span) {
    if (span >= 15) return 100;
    if (span >= 10) return 150;
    if (span >= 5) return 300;
    return 600;
}

}  // namespace aerotrace
