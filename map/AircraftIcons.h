#pragma once
// The aircraft symbols: four sets of pictures (heavy, normal, slow, fast), each in 36
// orientations, the first pointing north and each next one 10 degrees further clockwise.
// Drawn once, on first use, from outlines of our own.
#include <QImage>
#include <array>

namespace aerotrace {

struct AircraftIconSet {
    int size;         // pixels, square
    int corner;       // the picture's top-left corner is (x - corner, y - corner)
    int labelOffset;  // added to the label's x
    std::array<QImage, 36> pictures;
};

// symbolClass 0 heavy, 1 normal, 2 slow, 3 fast; any other value has no set (nullptr).
const AircraftIconSet* aircraftIconSet(int symbolClass);

// The orientation of a heading in radians clockwise from north: round(degrees) + 360 - 5,
// divided by 10 and rounded, modulo 36.
int aircraftIconIndex(double headingRadians);

}  // namespace aerotrace
