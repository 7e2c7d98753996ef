#include "decode/SquitterFields.h"

#include "decode/Altitude.h"

namespace aerotrace {
namespace {

void ReadIdentification(const uint8_t (&d)[14], SquitterFields& es, bool& badChar) {
    // bytes 5..10: eight 6-bit characters, the first in byte 5 bits 7..2
    uint64_t bits = 0;
    for (int i = 5; i <= 10; ++i) bits = (bits << 8) | d[i];
    for (int i = 0; i < 8; ++i)
        es.ident[i] = SixBitChar(int((bits >> (42 - 6 * i)) & 0x3F), badChar);
    es.identFlag = true;
}

void ReadAltitudeCode(const uint8_t (&d)[14], SquitterFields& es) {
    es.altCode = (d[5] << 4) | (d[6] >> 4);  // byte 5, byte 6 bits 7..4
    es.altFlag = true;
}

void ReadCpr(const uint8_t (&d)[14], SquitterFields& es) {
    es.cprOdd = (d[6] >> 2) & 1;                                 // byte 6 bit 2
    es.cprLat = ((d[6] & 3) << 15) | (d[7] << 7) | (d[8] >> 1);  // byte 6 bits 1..0 .. byte 8 bit 1
    es.cprLon = ((d[8] & 1) << 16) | (d[9] << 8) | d[10];        // byte 8 bit 0, bytes 9, 10
    es.rc = ContainmentRadius(es.tc);
}

// Supersonic subtypes count in units of 4 kt: 1 stays 1 (0 kt), n becomes 4(n - 1) + 1.
int Supersonic(int value) {
    return value > 0 ? 4 * (value - 1) + 1 : value;
}

void ReadVelocity(const uint8_t (&d)[14], SquitterFields& es) {
    if (es.st == 1 || es.st == 2) {
        es.dew = (d[5] >> 2) & 1;                     // byte 5 bit 2
        es.vew = ((d[5] & 3) << 8) | d[6];            // byte 5 bits 1..0, byte 6
        es.dns = d[7] >> 7;                           // byte 7 bit 7
        es.vns = ((d[7] & 0x7F) << 3) | (d[8] >> 5);  // byte 7 bits 6..0, byte 8 bits 7..5
        if (es.st == 2) {
            es.vew = Supersonic(es.vew);
            es.vns = Supersonic(es.vns);
        }
        es.gsFlag = es.vew + es.vns > 0;
    } else if (es.st == 3 || es.st == 4) {
        es.headingStatus = (d[5] >> 2) & 1;                // byte 5 bit 2
        es.headingCode = ((d[5] & 3) << 8) | d[6];         // byte 5 bits 1..0, byte 6
        es.airspeed = ((d[7] & 0x7F) << 3) | (d[8] >> 5);  // byte 7 bits 6..0, byte 8 bits 7..5
        if (es.st == 4) es.airspeed = Supersonic(es.airspeed);
        es.asFlag = es.headingStatus == 1;
    }
    es.vrSign = (d[8] >> 3) & 1;                  // byte 8 bit 3
    es.vrCode = ((d[8] & 7) << 6) | (d[9] >> 2);  // byte 8 bits 2..0, byte 9 bits 7..2
}

}  // namespace

double ContainmentRadius(int tc) {
    switch (tc) {
        case 5:
        case 9:
        case 20:
            return 7.5;
        case 6:
        case 10:
        case 21:
            return 25.0;
        case 7:
        case 11:
            return 185.2;
        case 12:
            return 370.4;
        case 13:
            return 1111.2;
        case 14:
            return 1852.0;
        case 15:
            return 3704.0;
        case 16:
            return 14816.0;
        case 17:
            return 37040.0;
        default:
            return 0.0;  // 8, 18, 22: none
    }
}

void ReadSquitterFields(const uint8_t (&d)[14], SquitterFields& es, bool& badChar) {
    es.tc = d[4] >> 3;  // byte 4 bits 7..3
    es.st = d[4] & 7;   // byte 4 bits 2..0
    const int tc = es.tc;
    if (tc == 0) {
        ReadAltitudeCode(d, es);
    } else if (tc <= 4) {
        ReadIdentification(d, es, badChar);
    } else if (tc <= 8) {
        ReadCpr(d, es);
        es.surfPosFlag = es.groundFlag = true;
    } else if ((tc >= 9 && tc <= 18) || (tc >= 20 && tc <= 22)) {
        // 20..22 carry a GNSS height, taken like a barometric one
        ReadAltitudeCode(d, es);
        ReadCpr(d, es);
        es.airPosFlag = es.airborneFlag = true;
    } else if (tc == 19) {
        ReadVelocity(d, es);
    }
    // 23..31: nothing that is shown or kept
}

}  // namespace aerotrace
