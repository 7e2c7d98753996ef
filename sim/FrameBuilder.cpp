#include "sim/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "decode/CprMath.h"
#include "decode/FrameCrc.h"

namespace aerotrace::frames {
namespace {

// Rounds to the nearest whole number (halves to even) and holds it within lo..hi.
int32_t Quantise(double value, int32_t lo, int32_t hi) {
    if (!std::isfinite(value)) return lo;
    const double r = std::nearbyint(value);
    if (r <= lo) return lo;
    if (r >= hi) return hi;
    return int32_t(r);
}

// A signed quantity as the registers send it: a sign bit and the magnitude bits together
// form one two's-complement number of `bits` bits, counting in steps of lsb.
uint32_t SignedField(double value, double lsb, int bits) {
    const int32_t limit = int32_t(1) << (bits - 1);
    return uint32_t(Quantise(value / lsb, -limit, limit - 1)) & ((uint32_t(1) << bits) - 1);
}

// An angle in degrees brought into -180 .. 180, as the signed angle fields carry it.
double SignedAngle(double degrees) {
    return cpr::Mod(degrees + 180.0, 360.0) - 180.0;
}

void PutAddress(Frame& frame, uint32_t address) {
    // bits 9-32: AA
    PutBits(frame.data, 9, 24, address & 0xFFFFFF);
}

// DF4, 5, 20, 21: bits 1-5 DF, 6-8 FS, 9-13 DR, 14-19 UM, 20-32 AC or ID.
Frame SurveillanceReply(int df, int fs, int dr, int um, int code13, const Field56* mb) {
    Frame frame;
    frame.length = mb ? 14 : 7;
    PutBits(frame.data, 1, 5, uint32_t(df));
    PutBits(frame.data, 6, 3, uint32_t(fs));
    PutBits(frame.data, 9, 5, uint32_t(dr));
    PutBits(frame.data, 14, 6, uint32_t(um));
    PutBits(frame.data, 20, 13, uint32_t(code13));
    if (mb) std::copy(mb->begin(), mb->end(), frame.data + 4);  // bits 33-88: MB
    return frame;
}

void PutCpr(Field56& me, double latitude, double longitude, bool odd, cpr::Kind kind) {
    const cpr::Encoded e = cpr::Encode(latitude, longitude, odd, kind);
    PutBits(me.data(), 22, 1, odd ? 1 : 0);       // ME 22: F
    PutBits(me.data(), 23, 17, uint32_t(e.lat));  // ME 23-39: CPR latitude
    PutBits(me.data(), 40, 17, uint32_t(e.lon));  // ME 40-56: CPR longitude
}

void PutCharacters(Field56& field, std::string_view text) {
    // bits 9-56: eight 6-bit characters, the first in bits 9-14
    for (int i = 0; i < 8; ++i) {
        const char c = std::size_t(i) < text.size() ? text[std::size_t(i)] : ' ';
        PutBits(field.data(), 9 + 6 * i, 6, uint32_t(SixBitCode(c)));
    }
}

}  // namespace

void PutBits(uint8_t* bytes, int firstBit, int width, uint32_t value) {
    for (int i = 0; i < width; ++i) {
        const int bit = firstBit - 1 + i;  // 0 = byte 0 bit 7
        const uint8_t mask = uint8_t(0x80 >> (bit % 8));
        if ((value >> (width - 1 - i)) & 1)
            bytes[bit / 8] |= mask;
        else
            bytes[bit / 8] &= uint8_t(~mask);
    }
}

int EncodeAC12(double altitudeFt) {
    const int n = Quantise((altitudeFt + 1000.0) / 25.0, 0, 2047);
    // N bits 10..4 go to code bits 11..5, Q = 1 at bit 4, N bits 3..0 stay at 3..0.
    return ((n & 0x7F0) << 1) | 0x10 | (n & 0xF);
}

int EncodeAC13(double altitudeFt) {
    const int code12 = EncodeAC12(altitudeFt);
    // code bits 11..6 move to 12..7; M = 0 at bit 6; bits 5..0 stay.
    return ((code12 & 0xFC0) << 1) | (code12 & 0x3F);
}

int EncodeIdentity(int modeA) {
    modeA &= 07777;
    const int a = (modeA >> 9) & 7, b = (modeA >> 6) & 7, c = (modeA >> 3) & 7, d = modeA & 7;
    // Each octal digit is X4 X2 X1; the ID field runs C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4
    // from bit 12 down to bit 0.
    auto bit = [](int digit, int weight) { return (digit & weight) ? 1 : 0; };
    return bit(c, 1) << 12 | bit(a, 1) << 11 | bit(c, 2) << 10 | bit(a, 2) << 9 | bit(c, 4) << 8 |
           bit(a, 4) << 7 | bit(b, 1) << 5 | bit(d, 1) << 4 | bit(b, 2) << 3 | bit(d, 2) << 2 |
           bit(b, 4) << 1 | bit(d, 4);
}

int SixBitCode(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= '0' && c <= '9') return c - '0' + 48;
    return 32;
}

int SurfaceMovementCode(double speedKt) {
    if (!std::isfinite(speedKt) || speedKt < 0.125) return 1;
    // (upper speed of the band, first code of the band, step in knots, lower speed)
    struct Band {
        double below, step, from;
        int first;
    };
    static constexpr Band kBands[] = {
        {1.0, 0.125, 0.125, 2}, {2.0, 0.25, 1.0, 9},    {15.0, 0.5, 2.0, 13},
        {70.0, 1.0, 15.0, 39},  {100.0, 2.0, 70.0, 94}, {175.0, 5.0, 100.0, 109},
    };
    for (const Band& band : kBands)
        if (speedKt < band.below) return band.first + int((speedKt - band.from) / band.step);
    return 124;
}

void SetParity(Frame& frame, uint32_t overlay) {
    const int at = frame.length - 3;
    const uint32_t parity = (FrameCrc(frame.data, std::size_t(at)) ^ overlay) & 0xFFFFFF;
    frame.data[at] = uint8_t(parity >> 16);
    frame.data[at + 1] = uint8_t(parity >> 8);
    frame.data[at + 2] = uint8_t(parity);
}

Frame ShortAirAirReply(uint32_t address, bool onGround, int ri, double altitudeFt) {
    // bits 1-5 DF 0, 6 VS, 7 CC, 9-11 SL, 14-17 RI, 20-32 AC, 33-56 AP
    Frame frame;
    PutBits(frame.data, 6, 1, onGround ? 1 : 0);
    PutBits(frame.data, 7, 1, 1);  // cross-link capable, as ACAS units are
    PutBits(frame.data, 14, 4, uint32_t(ri));
    PutBits(frame.data, 20, 13, uint32_t(EncodeAC13(altitudeFt)));
    SetParity(frame, address);
    return frame;
}

Frame AltitudeReply(uint32_t address, int fs, int dr, int um, double altitudeFt) {
    Frame frame = SurveillanceReply(4, fs, dr, um, EncodeAC13(altitudeFt), nullptr);
    SetParity(frame, address);
    return frame;
}

Frame CommBAltitudeReply(uint32_t address, int fs, int dr, int um, double altitudeFt,
                         const Field56& mb) {
    Frame frame = SurveillanceReply(20, fs, dr, um, EncodeAC13(altitudeFt), &mb);
    SetParity(frame, address);
    return frame;
}

Frame IdentityReply(uint32_t address, int fs, int dr, int um, int modeA) {
    Frame frame = SurveillanceReply(5, fs, dr, um, EncodeIdentity(modeA), nullptr);
    SetParity(frame, address);
    return frame;
}

Frame CommBIdentityReply(uint32_t address, int fs, int dr, int um, int modeA, const Field56& mb) {
    Frame frame = SurveillanceReply(21, fs, dr, um, EncodeIdentity(modeA), &mb);
    SetParity(frame, address);
    return frame;
}

Frame AllCallReply(uint32_t address, int ca, int interrogatorCode) {
    // bits 1-5 DF 11, 6-8 CA, 9-32 AA, 33-56 PI
    Frame frame;
    PutBits(frame.data, 1, 5, 11);
    PutBits(frame.data, 6, 3, uint32_t(ca));
    PutAddress(frame, address);
    SetParity(frame, uint32_t(interrogatorCode));
    return frame;
}

Frame ExtendedSquitter(uint32_t address, int ca, const Field56& me) {
    // bits 1-5 DF 17, 6-8 CA, 9-32 AA, 33-88 ME, 89-112 PI
    Frame frame;
    frame.length = 14;
    PutBits(frame.data, 1, 5, 17);
    PutBits(frame.data, 6, 3, uint32_t(ca));
    PutAddress(frame, address);
    std::copy(me.begin(), me.end(), frame.data + 4);
    SetParity(frame, 0);
    return frame;
}

Field56 IdentificationMe(int typeCode, int category, std::string_view ident) {
    // ME 1-5 TC, 6-8 emitter category, 9-56 characters
    Field56 me{};
    PutBits(me.data(), 1, 5, uint32_t(typeCode));
    PutBits(me.data(), 6, 3, uint32_t(category));
    PutCharacters(me, ident);
    return me;
}

Field56 AirbornePositionMe(int typeCode, double altitudeFt, double latitude, double longitude,
                           bool odd) {
    // ME 1-5 TC, 6-7 surveillance status, 8 single antenna, 9-20 altitude, 21 T, 22 F,
    // 23-39 latitude, 40-56 longitude
    Field56 me{};
    PutBits(me.data(), 1, 5, uint32_t(typeCode));
    PutBits(me.data(), 9, 12, uint32_t(EncodeAC12(altitudeFt)));
    PutCpr(me, latitude, longitude, odd, cpr::Kind::Airborne);
    return me;
}

Field56 SurfacePositionMe(int typeCode, double speedKt, double trackDeg, double latitude,
                          double longitude, bool odd) {
    // ME 1-5 TC, 6-12 movement, 13 track status, 14-20 ground track (360/128 degrees),
    // 21 T, 22 F, 23-39 latitude, 40-56 longitude
    Field56 me{};
    PutBits(me.data(), 1, 5, uint32_t(typeCode));
    PutBits(me.data(), 6, 7, uint32_t(SurfaceMovementCode(speedKt)));
    if (trackDeg >= 0 && std::isfinite(trackDeg)) {
        PutBits(me.data(), 13, 1, 1);
        PutBits(me.data(), 14, 7, uint32_t(Quantise(trackDeg / 360.0 * 128.0, 0, 128) & 0x7F));
    }
    PutCpr(me, latitude, longitude, odd, cpr::Kind::Surface);
    return me;
}

Field56 AirborneVelocityMe(double eastKt, double northKt, double verticalRateFpm) {
    // ME 1-5 TC 19, 6-8 subtype 1, 9 intent change, 10 IFR capability, 11-13 NUCv,
    // 14 east-west sign (1 = west), 15-24 east-west speed + 1, 25 north-south sign
    // (1 = south), 26-35 north-south speed + 1, 36 vertical-rate source (1 = barometric),
    // 37 sign (1 = down), 38-46 rate / 64 + 1, 47-48 reserved, 49 sign and 50-56 difference
    // of GNSS and barometric height (0 = no information)
    Field56 me{};
    PutBits(me.data(), 1, 5, 19);
    PutBits(me.data(), 6, 3, 1);
    PutBits(me.data(), 11, 3, 1);
    PutBits(me.data(), 14, 1, eastKt < 0 ? 1 : 0);
    PutBits(me.data(), 15, 10, uint32_t(Quantise(std::fabs(eastKt), 0, 1021) + 1));
    PutBits(me.data(), 25, 1, northKt < 0 ? 1 : 0);
    PutBits(me.data(), 26, 10, uint32_t(Quantise(std::fabs(northKt), 0, 1021) + 1));
    PutBits(me.data(), 36, 1, 1);
    PutBits(me.data(), 37, 1, verticalRateFpm < 0 ? 1 : 0);
    PutBits(me.data(), 38, 9, uint32_t(Quantise(std::fabs(verticalRateFpm) / 64.0, 0, 510) + 1));
    return me;
}

Field56 OperationalStatusMe(bool surface) {
    // ME 1-5 TC 31, 6-8 subtype, 9-24 capability class (airborne: 11 ACAS operational;
    // surface: 9-20 capabilities, 21-24 length and width code), 25-40 operational mode,
    // 41-43 version (2), 44 NIC supplement A, 45-48 NACp, 49-50 GVA (airborne only),
    // 51-52 SIL, 53 NIC baro (airborne) or track/heading (surface), 54 horizontal reference,
    // 55 SIL supplement
    Field56 me{};
    PutBits(me.data(), 1, 5, 31);
    PutBits(me.data(), 6, 3, surface ? 1 : 0);
    if (surface)
        PutBits(me.data(), 21, 4, 5);
    else
        PutBits(me.data(), 11, 1, 1);
    PutBits(me.data(), 41, 3, 2);
    PutBits(me.data(), 45, 4, 9);
    if (!surface) PutBits(me.data(), 49, 2, 2);
    PutBits(me.data(), 51, 2, 3);
    PutBits(me.data(), 53, 1, 1);
    return me;
}

Field56 IdentificationRegister(std::string_view ident) {
    // MB 1-8: register number 0x20, 9-56: eight 6-bit characters
    Field56 mb{};
    PutBits(mb.data(), 1, 8, 0x20);
    PutCharacters(mb, ident);
    return mb;
}

Field56 SelectedVerticalIntentionRegister(double selectedAltitudeFt, double baroSettingHpa) {
    // MB 1 status, 2-13 MCP/FCU selected altitude (16 ft); 14 status, 15-26 FMS selected
    // altitude; 27 status, 28-39 barometric setting - 800 hPa (0.1 hPa); 48 mode status,
    // 54 target-altitude source status, 55-56 source (2 = MCP/FCU)
    Field56 mb{};
    const uint32_t selected = uint32_t(Quantise(selectedAltitudeFt / 16.0, 0, 4095));
    PutBits(mb.data(), 1, 1, 1);
    PutBits(mb.data(), 2, 12, selected);
    PutBits(mb.data(), 14, 1, 1);
    PutBits(mb.data(), 15, 12, selected);
    PutBits(mb.data(), 27, 1, 1);
    PutBits(mb.data(), 28, 12, uint32_t(Quantise((baroSettingHpa - 800.0) * 10.0, 0, 4095)));
    PutBits(mb.data(), 54, 1, 1);
    PutBits(mb.data(), 55, 2, 2);
    return mb;
}

Field56 TrackAndTurnRegister(double rollDeg, double trackDeg, double groundSpeedKt,
                             double trackRateDegPerS, double trueAirspeedKt) {
    // MB 1 status, 2-11 roll angle (sign and 45/256 degrees); 12 status, 13-23 true track
    // (sign and 90/512 degrees); 24 status, 25-34 ground speed (2 kt); 35 status, 36-45
    // track-angle rate (sign and 8/256 degrees/s); 46 status, 47-56 true airspeed (2 kt)
    Field56 mb{};
    PutBits(mb.data(), 1, 1, 1);
    PutBits(mb.data(), 2, 10, SignedField(rollDeg, 45.0 / 256.0, 10));
    PutBits(mb.data(), 12, 1, 1);
    PutBits(mb.data(), 13, 11, SignedField(SignedAngle(trackDeg), 90.0 / 512.0, 11));
    PutBits(mb.data(), 24, 1, 1);
    PutBits(mb.data(), 25, 10, uint32_t(Quantise(groundSpeedKt / 2.0, 0, 1023)));
    PutBits(mb.data(), 35, 1, 1);
    PutBits(mb.data(), 36, 10, SignedField(trackRateDegPerS, 8.0 / 256.0, 10));
    PutBits(mb.data(), 46, 1, 1);
    PutBits(mb.data(), 47, 10, uint32_t(Quantise(trueAirspeedKt / 2.0, 0, 1023)));
    return mb;
}

Field56 HeadingAndSpeedRegister(double headingDeg, double indicatedAirspeedKt, double mach,
                                double baroRateFpm, double inertialRateFpm) {
    // MB 1 status, 2-12 magnetic heading (sign and 90/512 degrees); 13 status, 14-23
    // indicated airspeed (1 kt); 24 status, 25-34 Mach (2.048/512); 35 status, 36-45
    // barometric altitude rate (sign and 32 ft/min); 46 status, 47-56 inertial vertical
    // velocity (sign and 32 ft/min)
    Field56 mb{};
    PutBits(mb.data(), 1, 1, 1);
    PutBits(mb.data(), 2, 11, SignedField(SignedAngle(headingDeg), 90.0 / 512.0, 11));
    PutBits(mb.data(), 13, 1, 1);
    PutBits(mb.data(), 14, 10, uint32_t(Quantise(indicatedAirspeedKt, 0, 1023)));
    PutBits(mb.data(), 24, 1, 1);
    PutBits(mb.data(), 25, 10, uint32_t(Quantise(mach / (2.048 / 512.0), 0, 1023)));
    PutBits(mb.data(), 35, 1, 1);
    PutBits(mb.data(), 36, 10, SignedField(baroRateFpm, 32.0, 10));
    PutBits(mb.data(), 46, 1, 1);
    PutBits(mb.data(), 47, 10, SignedField(inertialRateFpm, 32.0, 10));
    return mb;
}

}  // namespace aerotrace::frames
