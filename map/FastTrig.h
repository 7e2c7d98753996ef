#pragma once
// Sine and cosine together for the projection's hot loop, inlined: the projection pass calls
// them for up to two million outline points. Accurate to about one unit in the last place for
// arguments up to a million radians; beyond that, and for non-finite values, the library's own.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace aerotrace {

inline void fastSinCos(double x, double& sinX, double& cosX) {
    if (!(std::fabs(x) < 1e6)) {
        ::sincos(x, &sinX, &cosX);
        return;
    }
    // Quadrant k = nearest integer of x / (pi/2): adding 1.5 * 2^52 rounds in the default
    // mode and leaves k in the low mantissa bits.
    constexpr double kShift = 6755399441055744.0;
    const double shifted = x * 6.36619772367581382433e-01 + kShift;  // 2 / pi
    const double k = shifted - kShift;
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const unsigned quadrant = unsigned(bits) & 3u;
    // x - k * pi/2 in two parts; the first part has 33 significant bits, so k times it is
    // exact for every k this range allows.
    const double r = (x - k * 1.57079632673412561417e+00) - k * 6.07710050650619224932e-11;

    // Minimax polynomials on [-pi/4, pi/4].
    const double z = r * r;
    const double sinR =
        r +
        z * r *
            (-1.66666666666666324348e-01 +
             z * (8.33333333332248946124e-03 +
                  z * (-1.98412698298579493134e-04 +
                       z * (2.75573137070700676789e-06 +
                            z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double cosTail =
        z * z *
        (4.16666666666666019037e-02 +
         z * (-1.38888888888741095749e-03 +
              z * (2.48015872894767294178e-05 +
                   z * (-2.75573143513906633035e-07 +
                        z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const double cosR = 1.0 - (0.5 * z - cosTail);

    switch (quadrant) {
        case 0:
            sinX = sinR;
            cosX = cosR;
            break;
        case 1:
            sinX = cosR;
            cosX = -sinR;
            break;
        case 2:
            sinX = -sinR;
            cosX = -cosR;
            break;
        default:
            sinX = -cosR;
            cosX = sinR;
            break;
    }
}

}  // namespace aerotrace
