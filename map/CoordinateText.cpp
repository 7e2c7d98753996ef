#include "map/CoordinateText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "map/Projection.h"

namespace aerotrace {

std::string formatFixed(double v, int precision, int decimals) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // Wide enough for the largest double in fixed notation.
    char buf[400];
    // Round to the significant digits first, then lay out the places.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    const double rounded = std::strtod(buf, nullptr);
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string text(buf, std::size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
    if (text.starts_with('-') && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string koordtostr_Grad(double v, CoordinateFormat format) {
    std::string text;
    if (format == CoordinateFormat::Decimal) {
        text = formatFixed(v, 7, 4);
        text += kDegreeSign;
        return text;
    }
    if (v < 0) text += '-';
    const double magnitude = std::fabs(v);
    const double degrees = std::trunc(magnitude);
    const double minutes = (magnitude - degrees) * 60;
    text += formatFixed(degrees, 15, 0);
    text += kDegreeSign;
    text += ' ';
    if (format == CoordinateFormat::DecimalMinutes) {
        text += formatFixed(minutes, 4, 2);
        text += '\'';
    } else {
        const double wholeMinutes = std::trunc(minutes);
        text += formatFixed(wholeMinutes, 15, 0);
        text += "' ";
        text += formatFixed(std::trunc((minutes - wholeMinutes) * 60), 15, 0);
        text += "''";
    }
    return text;
}

std::string koordtostr(double radians, CoordinateFormat format) {
    return koordtostr_Grad(radians / (std::numbers::pi / 180), format);
}

std::string rad2instr(double radians, bool headingRange180) {
    const double degrees = radians / (std::numbers::pi / 180) + 360;
    if (!std::isfinite(degrees)) return "0";
    int64_t h = roundEven(degrees) % 360;
    if (headingRange180 && h > 180) h -= 360;
    return std::to_string(h);
}

int asc2int(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace aerotrace
