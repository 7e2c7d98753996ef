#include "decode/Altitude.h"

#include <cmath>

namespace aerotrace {

namespace {

const char kOldMarker[] = "(old)  ";

// Bit n of value as 0 or 1.
constexpr int Bit(int value, int n) {
    return (value >> n) & 1;
}

}  // namespace

int GillhamAltitude(int code) {
    code &= 0x7FF;
    // 500 ft steps: D2 D4 A1 A2 A4 B1 B2 B4 (bits 10..3), Gray coded.
    int gray = code >> 3;
    int fiveHundreds = 0;
    for (int g = gray; g != 0; g >>= 1) fiveHundreds ^= g;
    // 100 ft steps: C1 C2 C4 (bits 2..0), a reflected code whose direction flips with odd G.
    const int c = code & 7;
    int step = -1;
    if ((fiveHundreds & 1) == 0) {
        switch (c) {
            case 1:
                step = 0;
                break;
            case 3:
                step = 1;
                break;
            case 2:
                step = 2;
                break;
            case 6:
                step = 3;
                break;
            case 4:
                step = 4;
                break;
            default:
                break;
        }
    } else {
        switch (c) {
            case 4:
                step = 0;
                break;
            case 6:
                step = 1;
                break;
            case 2:
                step = 2;
                break;
            case 3:
                step = 3;
                break;
            case 1:
                step = 4;
                break;
            default:
                break;
        }
    }
    if (step < 0) return kInvalidAltitude;
    return 500 * fiveHundreds + 100 * step - 1200;
}

int AltitudeFromAC13(uint8_t byte2, uint8_t byte3, const char*& oldMarker) {
    oldMarker = "";
    // 13 bits, bit 12 first: C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4 D4
    // (byte 2 bits 4..0 = C1 A1 C2 A2 C4; byte 3 bits 7..0 = A4 M B1 Q B2 D2 B4 D4).
    const int ac = ((byte2 & 0x1F) << 8) | byte3;
    const bool q = Bit(ac, 4);
    const bool m = Bit(ac, 6);
    if (q) {
        // N = C1 A1 C2 A2 C4 A4 B1 B2 D2 B4 D4: drop M (bit 6) and Q (bit 4).
        const int n = ((ac >> 7) << 5) | (Bit(ac, 5) << 4) | (ac & 0xF);
        if (m) return static_cast<int>(std::nearbyint((10.0 * n - 300.0) * 3.281));
        return 25 * n - 1000;
    }
    // Gillham order D2 D4 A1 A2 A4 B1 B2 B4 C1 C2 C4, D2 first.
    const int gillham = (Bit(ac, 2) << 10) | (Bit(ac, 0) << 9) | (Bit(ac, 11) << 8) |
                        (Bit(ac, 9) << 7) | (Bit(ac, 7) << 6) | (Bit(ac, 5) << 5) |
                        (Bit(ac, 3) << 4) | (Bit(ac, 1) << 3) | (Bit(ac, 12) << 2) |
                        (Bit(ac, 10) << 1) | Bit(ac, 8);
    oldMarker = kOldMarker;
    return GillhamAltitude(gillham);
}

int AltitudeFromAC12(int code, const char*& oldMarker) {
    // C1 A1 C2 A2 C4 A4 B1 Q B2 D2 B4 D4 is the 13-bit code without M: put M = 0 back at bit 6.
    code &= 0xFFF;
    const int ac13 = ((code & 0xFC0) << 1) | (code & 0x3F);
    return AltitudeFromAC13(static_cast<uint8_t>(ac13 >> 8), static_cast<uint8_t>(ac13 & 0xFF),
                            oldMarker);
}

char SixBitChar(int code, bool& badChar) {
    if (code >= 1 && code <= 26) return static_cast<char>('A' + code - 1);
    if (code == 32) return ' ';
    if (code >= 48 && code <= 57) return static_cast<char>('0' + code - 48);
    badChar = true;
    return '?';
}

}  // namespace aerotrace
