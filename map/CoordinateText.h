#pragma once
// The texts in which coordinates and headings are shown: map read-outs, aircraft lists, the
// watch list, the filter and GPS windows, the decoded-data server. Texts are 8-bit; the degree
// sign is the Latin-1 byte 0xB0, and the decimal separator is always ".".
#include <string>
#include <string_view>

#include "map/ViewOptions.h"

namespace aerotrace {

inline constexpr char kDegreeSign = '\xB0';

// v in fixed notation with `decimals` places after rounding to `precision` significant digits;
// a value that rounds to zero carries no minus sign.
std::string formatFixed(double v, int precision, int decimals);
// The same text written into `room`, which holds the largest double in fixed notation.
inline constexpr std::size_t kFixedTextRoom = 400;
std::string_view formatFixed(char (&room)[kFixedTextRoom], double v, int precision, int decimals);

// Coordinate text of v degrees in the given format.
std::string koordtostr_Grad(double degrees, CoordinateFormat format);
// Coordinate text of r radians.
std::string koordtostr(double radians, CoordinateFormat format);
// Heading text of r radians: 0..359, or -179..180 when headingRange180 is set.
std::string rad2instr(double radians, bool headingRange180);

// Value of a hexadecimal digit; any other character gives 0.
int asc2int(char c);

}  // namespace aerotrace
