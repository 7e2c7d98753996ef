#pragma once
// Altitude codes of the surveillance replies and the extended squitter, and the 6-bit
// character alphabet.
#include <cstdint>

namespace aerotrace {

constexpr int kInvalidAltitude = -50000;

// 13-bit AC field: byte 2 bits 4..0 and byte 3 of the frame. Sets oldMarker to "(old)  " for a
// Gillham (Q = 0) code, else "".
int AltitudeFromAC13(uint8_t byte2, uint8_t byte3, const char*& oldMarker);
// 12-bit altitude of an extended squitter (the AC field without M).
int AltitudeFromAC12(int code, const char*& oldMarker);
// 11-bit Gillham code D2 D4 A1 A2 A4 B1 B2 B4 C1 C2 C4, D2 most significant.
int GillhamAltitude(int code);
// A 6-bit character code; codes outside the alphabet give '?' and set badChar.
char SixBitChar(int code, bool& badChar);

}  // namespace aerotrace
