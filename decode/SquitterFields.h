#pragma once
// The extended-squitter working fields of the frame being decoded, and their extraction from
// the 56-bit ME field (data bytes 4..10; byte n, bit 7 = most significant).
#include <cstdint>

namespace aerotrace {

struct SquitterFields {
    int tc = 0, st = 0;  // type code, subtype: byte 4 bits 7..3 and 2..0

    bool identFlag = false;  // an identification was decoded
    char ident[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

    bool altFlag = false;  // an altitude code is present
    int altCode = 0;       // 12 bits: byte 5, byte 6 bits 7..4

    bool airPosFlag = false, surfPosFlag = false;
    bool airborneFlag = false, groundFlag = false;
    bool cprOdd = false;  // format F: byte 6 bit 2
    int32_t cprLat = 0;   // 17 bits: byte 6 bits 1..0, byte 7, byte 8 bits 7..1
    int32_t cprLon = 0;   // 17 bits: byte 8 bit 0, bytes 9, 10
    double rc = 0;        // containment radius of the type code in metres; 0 = none

    // Ground velocity (subtypes 1, 2).
    bool gsFlag = false;
    int dew = 0, vew = 0;  // byte 5 bit 2 (1 = west); byte 5 bits 1..0, byte 6
    int dns = 0, vns = 0;  // byte 7 bit 7 (1 = south); byte 7 bits 6..0, byte 8 bits 7..5

    // Airspeed and heading (subtypes 3, 4).
    bool asFlag = false;    // airspeed message with a valid heading
    int headingStatus = 0;  // byte 5 bit 2
    int headingCode = 0;    // byte 5 bits 1..0, byte 6: units of 360/1024 degrees
    int airspeed = 0;       // byte 7 bits 6..0, byte 8 bits 7..5

    int vrSign = 0;  // byte 8 bit 3, 1 = down
    int vrCode = 0;  // 9 bits: byte 8 bits 2..0, byte 9 bits 7..2

    void reset() { *this = SquitterFields(); }
};

// Containment radius in metres belonging to a position type code; 0 = none.
double ContainmentRadius(int tc);

// Fills the fields from the frame's 14 data bytes by type code; identification characters
// go through the 6-bit alphabet, which sets badChar for a code outside it.
void ReadSquitterFields(const uint8_t (&data)[14], SquitterFields& es, bool& badChar);

}  // namespace aerotrace
