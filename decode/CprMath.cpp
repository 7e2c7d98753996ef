#include "decode/CprMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace aerotrace::cpr {
namespace {

// Latitudes in degrees at which the number of longitude zones drops by one: below the first
// there are 59 zones, below the last 3 (the standard CPR table, NZ = 15).
constexpr double kTransitionLatitudes[] = {
    10.47047130, 14.82817437, 18.18626357, 21.02939493, 23.54504487, 25.82924707, 27.93898710,
    29.91135686, 31.77209708, 33.53993436, 35.22899598, 36.85025108, 38.41241892, 39.92256684,
    41.38651832, 42.80914012, 44.19454951, 45.54626723, 46.86733252, 48.16039128, 49.42776439,
    50.67150166, 51.89342469, 53.09516153, 54.27817472, 55.44378444, 56.59318756, 57.72747354,
    58.84763776, 59.95459277, 61.04917774, 62.13216659, 63.20427479, 64.26616523, 65.31845310,
    66.36171008, 67.39646774, 68.42322022, 69.44242631, 70.45451075, 71.45986473, 72.45884545,
    73.45177442, 74.43893416, 75.42056257, 76.39684391, 77.36789461, 78.33374083, 79.29428225,
    80.24923213, 81.19801349, 82.13956981, 83.07199445, 83.99173563, 84.89166191, 85.75541621,
    86.53536998,
};
constexpr int kTransitions = int(std::size(kTransitionLatitudes));
static_assert(kTransitions == 57);

// kPassedAtDegree[d]: how many transitions lie at or below d degrees.
constexpr auto kPassedAtDegree = [] {
    std::array<int, 87> passed{};
    for (std::size_t d = 0; d < passed.size(); ++d)
        for (const double t : kTransitionLatitudes) passed[d] += t <= double(d) ? 1 : 0;
    return passed;
}();

constexpr double kPi = 3.14159265358979323846;

bool ValidValue(int32_t v) {
    return v >= 0 && v <= kMaxValue;
}

// Step 1 of every global decoding: the latitudes of the even and the odd message.
void PairLatitudes(double zone, int32_t latEven, int32_t latOdd, double& rlatEven,
                   double& rlatOdd) {
    const double j = std::floor((59.0 * latEven - 60.0 * latOdd) / kScale + 0.5);
    rlatEven = zone / 60.0 * (Mod(j, 60.0) + latEven / kScale);
    rlatOdd = zone / 59.0 * (Mod(j, 59.0) + latOdd / kScale);
}

// The longitude of the newer message, given its latitude.
double PairLongitude(double zone, double latitude, int32_t lonEven, int32_t lonOdd,
                     bool oddNewest) {
    const int nl = NL(latitude);
    const int ni = std::max(nl - (oddNewest ? 1 : 0), 1);
    const double m = std::floor((double(lonEven) * (nl - 1) - double(lonOdd) * nl) / kScale + 0.5);
    return zone / ni * (Mod(m, ni) + (oddNewest ? lonOdd : lonEven) / kScale);
}

}  // namespace

double Mod(double x, double y) {
    return x - y * std::floor(x / y);
}

int NL(double latitude) {
    const double a = std::fabs(latitude);
    if (a < 87.0) {
        // At most two transitions lie within one degree: start at the first past the whole
        // degree and pass the rest.
        int passed = kPassedAtDegree[std::size_t(a)];
        while (passed < kTransitions && kTransitionLatitudes[passed] <= a) ++passed;
        return passed < kTransitions ? 59 - passed : 2;
    }
    const int passed =
        int(std::upper_bound(kTransitionLatitudes, kTransitionLatitudes + kTransitions, a) -
            kTransitionLatitudes);
    if (passed < kTransitions) return 59 - passed;
    return a < 87.0 ? 2 : 1;  // a NaN ends here too, with 1
}

double NormaliseLongitude(double longitude) {
    if (longitude >= -180.0 && longitude < 180.0) return longitude;
    return Mod(longitude + 180.0, 360.0) - 180.0;
}

Encoded Encode(double latitude, double longitude, bool odd, Kind kind) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return {};
    const double zone = ZoneSize(kind);
    const int i = odd ? 1 : 0;
    const double dLat = zone / (60 - i);
    const double yz = std::floor(kScale * Mod(latitude, dLat) / dLat + 0.5);
    // The latitude the receiver will decode: its zone count fixes the longitude zones.
    const double rlat = dLat * (yz / kScale + std::floor(latitude / dLat));
    const double dLon = zone / std::max(NL(rlat) - i, 1);
    const double xz = std::floor(kScale * Mod(longitude, dLon) / dLon + 0.5);
    // A value that rounds up to a whole zone is 0 of the next one.
    return {int32_t(yz) & kMaxValue, int32_t(xz) & kMaxValue};
}

GlobalResult DecodeGlobalAirborne(int32_t latEven, int32_t lonEven, int32_t latOdd, int32_t lonOdd,
                                  bool oddNewest, Position& out) {
    if (!ValidValue(latEven) || !ValidValue(lonEven) || !ValidValue(latOdd) || !ValidValue(lonOdd))
        return GlobalResult::BadValue;
    constexpr double zone = 360.0;
    double rlatEven, rlatOdd;
    PairLatitudes(zone, latEven, latOdd, rlatEven, rlatOdd);
    // The zones count from the equator northwards round the globe: the southern hemisphere
    // comes out as 270..360.
    for (double* rlat : {&rlatEven, &rlatOdd}) {
        if (*rlat > 90.0) *rlat -= 360.0;
        if (*rlat < -90.0) *rlat += 360.0;
    }
    if (std::fabs(rlatEven) > 90.0 || std::fabs(rlatOdd) > 90.0)
        return GlobalResult::LatitudeOutOfRange;
    if (NL(rlatEven) != NL(rlatOdd)) return GlobalResult::ZoneMismatch;
    const double lat = oddNewest ? rlatOdd : rlatEven;
    double lon = PairLongitude(zone, lat, lonEven, lonOdd, oddNewest);
    if (lon >= 180.0) lon -= 360.0;
    out = {lat, lon};
    return GlobalResult::Ok;
}

GlobalResult DecodeGlobalSurface(int32_t latEven, int32_t lonEven, int32_t latOdd, int32_t lonOdd,
                                 bool oddNewest, bool south, Position& out) {
    if (!ValidValue(latEven) || !ValidValue(lonEven) || !ValidValue(latOdd) || !ValidValue(lonOdd))
        return GlobalResult::BadValue;
    constexpr double zone = 90.0;
    double rlatEven, rlatOdd;
    PairLatitudes(zone, latEven, latOdd, rlatEven, rlatOdd);  // both 0..90
    if (south) {
        rlatEven -= 90.0;
        rlatOdd -= 90.0;
    }
    const double lat = oddNewest ? rlatOdd : rlatEven;
    out.latitude = lat;
    // The longitude zones depend on the hemisphere's own latitude, so each hemisphere checks
    // and decodes with its own count.
    if (NL(rlatEven) != NL(rlatOdd)) return GlobalResult::ZoneMismatch;
    out.longitude = PairLongitude(zone, lat, lonEven, lonOdd, oddNewest);
    return GlobalResult::Ok;
}

bool DecodeLocal(int32_t cprLat, int32_t cprLon, bool odd, Kind kind, double refLatitude,
                 double refLongitude, Position& out) {
    if (!ValidValue(cprLat) || !ValidValue(cprLon)) return false;
    if (!std::isfinite(refLatitude) || !std::isfinite(refLongitude)) return false;
    const double zone = ZoneSize(kind);
    const int f = odd ? 1 : 0;
    const double yz = cprLat / kScale;
    const double xz = cprLon / kScale;
    const double dLat = zone / (60 - f);
    const double j =
        std::floor(refLatitude / dLat) + std::floor(Mod(refLatitude, dLat) / dLat + 0.5 - yz);
    const double lat = dLat * (j + yz);
    if (!(std::fabs(lat) <= 90.0)) return false;
    const int nl = NL(lat);
    const double dLon = nl == 1 ? zone : zone / std::max(nl - f, 1);
    const double m =
        std::floor(refLongitude / dLon) + std::floor(Mod(refLongitude, dLon) / dLon + 0.5 - xz);
    out = {lat, dLon * (m + xz)};
    return true;
}

double NearDistanceNM(double lat1, double lon1, double lat2, double lon2) {
    const double dLat = lat2 - lat1;
    const double dLon = NormaliseLongitude(lon2 - lon1);
    const double east = std::cos(lat1 * kPi / 180.0) * dLon;
    return 60.0 * std::sqrt(dLat * dLat + east * east);
}

SurfaceQuadrant SurfaceQuadrantFromPortCode(uint8_t code) {
    const uint8_t airports = uint8_t(~code);
    // exactly one cleared bit
    if (airports == 0 || (airports & (airports - 1)) != 0) return {};
    int bit = 0;
    while (!(airports & (1u << bit))) ++bit;
    return {true, bit >= 4, bit & 3};
}

}  // namespace aerotrace::cpr
