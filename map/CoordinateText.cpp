/*
 * Turns coordinates and headings into display text. The coordinate functions bring the value to
 * degrees, split it into the parts the format asks for and send each part through formatFixed,
 * which rounds twice: first to significant digits, then to decimal places. Headings skip that path
 * and are rounded to whole degrees as integers.
 */
#include "map/CoordinateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "map/Projection.h"
#include "station/FixedDecimal.h"

namespace aerotrace {

std::string formatFixed(double v, int precision, int decimals) {
    char room[kFixedTextRoom];
    return std::string(formatFixed(room, v, precision, decimals));
}

// The view points into buf, or at a literal for non-finite values, so keep buf alive while using
// it. With precision 7 and decimals 4, 51.123456 becomes 51.12346 and then 51.1235.
std::string_view formatFixed(char (&buf)[kFixedTextRoom], double v, int precision, int decimals) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    char* const last = buf + sizeof buf;
    const char* end = writeSignificantFixedIfClear(buf, v, precision, decimals);
    if (!end) {
        // The exact way: round to the significant digits, then lay out the places.
        // std::to_chars rounds as printf's "%.*e" / "%.*f" do (to nearest, ties to even on
        // the exact binary value), without the locale and format parsing.
        auto r =
            std::to_chars(buf, last, v, std::chars_format::scientific, std::max(precision - 1, 0));
        double rounded = v;
        if (r.ec == std::errc()) std::from_chars(buf, r.ptr, rounded);
        r = std::to_chars(buf, last, rounded, std::chars_format::fixed, std::max(decimals, 0));
        end = r.ec == std::errc() ? r.ptr : buf;
    }
    const char* begin = buf;
    // A value that rounds to zero prints without its sign.
    if (begin != end && *begin == '-' &&
        std::find_if(begin, end, [](char c) { return c >= '1' && c <= '9'; }) == end)
        ++begin;
    return std::string_view(begin, std::size_t(end - begin));
}

std::string koordtostr_Grad(double v, CoordinateFormat format) {
    std::string text;
    if (format == CoordinateFormat::Decimal) {
        text = formatFixed(v, 7, 4);
        text += kDegreeSign;
        return text;
    }
    // The sign is written on its own because the whole degrees can be 0: -0.5 would otherwise lose
    // it.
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
        // Seconds are cut, not rounded, so they never show as 60: 7.515625 degrees leave 30.9375
        // minutes, then 56.25 seconds, shown as 56.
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
    // Rounding comes before the modulo so that 359.7 gives 0, not 360. The 360 added above keeps
    // headings down to -360 from leaving a negative remainder.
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
