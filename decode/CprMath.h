#pragma once
// Compact Position Reporting: the number of longitude zones, encoding, and global and local
// decoding of airborne and surface positions. Pure functions of their arguments, usable
// without a station (the decoder, the traffic simulator, the tests).
#include <cstdint>

namespace aerotrace::cpr {

constexpr double kScale = 131072.0;     // 2^17: one zone in CPR units
constexpr int32_t kMaxValue = 0x1FFFF;  // the largest 17-bit CPR value

// The kind of position message; the values are stored in the aircraft record.
enum class Kind : int32_t { Airborne = 1, Surface = 2 };

// Zone size: 360 degrees airborne, 90 degrees on the surface.
constexpr double ZoneSize(Kind kind) {
    return kind == Kind::Airborne ? 360.0 : 90.0;
}

// x - y * floor(x / y): never negative for y > 0.
double Mod(double x, double y);

// Number of longitude zones at a latitude in degrees (1..59), from the table of transition
// latitudes. Symmetric in the sign of the latitude.
int NL(double latitude);

// Longitude in degrees brought into -180 .. 180 (180 itself becomes -180).
double NormaliseLongitude(double longitude);

struct Position {
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees
};

struct Encoded {
    int32_t lat = 0;  // 17-bit YZ
    int32_t lon = 0;  // 17-bit XZ
};

// The 17-bit CPR values that a transponder at (latitude, longitude) in degrees sends in the
// even (odd = false) or odd format. Airborne and surface differ in the zone size only.
// A non-finite position gives 0/0.
Encoded Encode(double latitude, double longitude, bool odd, Kind kind);

enum class GlobalResult {
    Ok,
    ZoneMismatch,        // the two latitudes lie in different longitude-zone counts: wait
    LatitudeOutOfRange,  // a latitude outside -90..90 after normalising: a bad pair
    BadValue,            // a CPR value outside 0..kMaxValue
};

// Global decoding of an airborne even/odd pair. oddNewest: the newer message is the odd one,
// whose position is given. Latitude -90..90, longitude -180..180.
GlobalResult DecodeGlobalAirborne(int32_t latEven, int32_t lonEven, int32_t latOdd, int32_t lonOdd,
                                  bool oddNewest, Position& out);

// Global decoding of a surface pair for one hemisphere: latitude 0..90 (south = false) or
// -90..0 (south = true), longitude modulo 90 (0..90). The other three longitudes are this one
// plus 90, 180 or 270. out.latitude is set also on ZoneMismatch.
GlobalResult DecodeGlobalSurface(int32_t latEven, int32_t lonEven, int32_t latOdd, int32_t lonOdd,
                                 bool oddNewest, bool south, Position& out);

// Local decoding of one message: the position of this format nearest the reference (degrees).
// False when a value is out of range, the reference is not finite, or the latitude falls
// outside -90..90. The longitude stays near the reference (it may pass +-180 by a little).
bool DecodeLocal(int32_t cprLat, int32_t cprLon, bool odd, Kind kind, double refLatitude,
                 double refLongitude, Position& out);

// Distance in nautical miles between two nearby positions in degrees (flat-earth form,
// longitude difference taken the short way round).
double NearDistanceNM(double lat1, double lon1, double lat2, double lon2);

// The airport index's answer for the eight positions a surface pair can mean. A single cleared
// bit names one: bits 0..3 northern hemisphere, bits 4..7 southern; the bit within the nibble
// is the 90-degree longitude quarter to add.
struct SurfaceQuadrant {
    bool found = false;  // exactly one position holds an airport
    bool south = false;
    int quarter = 0;  // 0..3: add 90 * quarter degrees to the longitude
};
SurfaceQuadrant SurfaceQuadrantFromPortCode(uint8_t code);

}  // namespace aerotrace::cpr
