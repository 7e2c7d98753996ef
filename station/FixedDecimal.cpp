#include "station/FixedDecimal.h"

#include <cmath>
#include <cstdint>

namespace aerotrace {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kWholePowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};
constexpr int kMaxDecimals = 6;
constexpr int kMaxPrecision = 12;
constexpr double kLargest = 1e9;

// magnitude * 10^places rounded to the nearest whole number. Powers of ten up to 10^22 are
// exact, so the product is off by at most half a unit in its last place; false when that
// could carry it across a half.
bool roundScaled(double magnitude, int places, int64_t& rounded) {
    const double scaled = magnitude * kPowersOfTen[places];
    if (!(scaled < 1e15)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact below 2^52
    if (std::fabs(fraction - 0.5) <= scaled * 1e-15) return false;
    rounded = int64_t(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// The whole number n read with `places` decimals, at least one digit before the point.
char* writeScaled(char* out, bool negative, uint64_t n, int places) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count <= places) digits[count++] = '0';
    if (negative) *out++ = '-';
    for (int i = count - 1; i >= 0; --i) {
        *out++ = digits[i];
        if (i == places && places > 0) *out++ = '.';
    }
    return out;
}

}  // namespace

char* writeFixedIfClear(char* out, double v, int decimals) {
    if (!std::isfinite(v) || decimals < 0 || decimals > kMaxDecimals) return nullptr;
    const double magnitude = std::fabs(v);
    if (!(magnitude < kLargest)) return nullptr;
    int64_t rounded;
    if (!roundScaled(magnitude, decimals, rounded)) return nullptr;
    return writeScaled(out, std::signbit(v), uint64_t(rounded), decimals);
}

char* writeSignificantFixedIfClear(char* out, double v, int precision, int decimals) {
    if (!std::isfinite(v) || precision < 1 || precision > kMaxPrecision || decimals < 0 ||
        decimals > kMaxDecimals)
        return nullptr;
    const double magnitude = std::fabs(v);
    if (magnitude == 0) return writeScaled(out, std::signbit(v), 0, decimals);
    if (!(magnitude >= 1e-4 && magnitude < kLargest)) return nullptr;

    // The digits before the point: magnitude lies in [10^(digits-1), 10^digits). Below 1 the
    // count goes to 0 and under, one per leading zero after the point.
    int integerDigits = 1;
    while (integerDigits < 9 && magnitude >= kPowersOfTen[integerDigits]) ++integerDigits;
    if (magnitude < 1) {
        integerDigits = 0;
        while (integerDigits > -3 && magnitude * kPowersOfTen[1 - integerDigits] < 1)
            --integerDigits;
    }
    const int places = precision - integerDigits;  // places that keep `precision` digits
    if (places < 0 || places - decimals > 18) return nullptr;
    // The count above compares against inexact tenths below 1: a value at a power of ten
    // goes the exact way rather than being rounded at the wrong digit.
    const double lowest = kPowersOfTen[precision - 1], highest = kPowersOfTen[precision];
    const double scaled = magnitude * kPowersOfTen[places];
    if (scaled <= lowest * (1 + 1e-12) || scaled >= highest * (1 - 1e-12)) return nullptr;

    int64_t significant;
    if (!roundScaled(magnitude, places, significant)) return nullptr;
    // significant * 10^-places is v rounded to its significant digits; read back it is the
    // double nearest that, whose `decimals` places are these rounded, except at a tie
    // between two: then the side of the tie that double lies on decides.
    uint64_t shown;
    if (places >= decimals) {
        const int64_t step = kWholePowersOfTen[places - decimals];
        const int64_t rest = significant % step;
        shown = uint64_t(significant / step);
        if (step > 1 && 2 * rest == step) {
            // Both are exact in a double, so the division gives the nearest double, and the
            // fused multiply-add the sign of its exact distance from the tie.
            const double power = kPowersOfTen[places];
            const double nearest = double(significant) / power;
            const double beyond = std::fma(nearest, power, -double(significant));
            if (beyond > 0 || (beyond == 0 && shown % 2 == 1)) ++shown;
        } else if (2 * rest > step) {
            ++shown;
        }
    } else {
        shown = uint64_t(significant) * uint64_t(kWholePowersOfTen[decimals - places]);
    }
    return writeScaled(out, std::signbit(v), shown, decimals);
}

}  // namespace aerotrace
