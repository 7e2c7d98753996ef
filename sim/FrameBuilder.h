#pragma once
// Building Mode-S frames as a transponder sends them: the field encodings (altitude codes,
// identity code, 6-bit characters), the extended-squitter messages, the Comm-B registers a
// ground radar extracts, and the parity with its overlay. Pure functions of their arguments;
// the traffic simulator and the tests use them.
//
// Bit numbers follow ICAO Annex 10: bit 1 is the most significant bit of the first byte
// (byte 0 bit 7), so a frame's bit n is byte (n-1)/8, bit 7 - (n-1)%8. The 56-bit ME and MB
// fields are numbered 1..56 on their own; ME bit k is frame bit 32 + k.
#include <array>
#include <cstdint>
#include <string_view>

namespace aerotrace::frames {

// A 56-bit ME or MB field: frame bytes 4..10 of a long frame.
using Field56 = std::array<uint8_t, 7>;

struct Frame {
    uint8_t data[14] = {};
    int length = 7;  // 7 (56-bit) or 14 (112-bit) bytes

    int df() const { return data[0] >> 3; }
};

// Writes the low `width` bits of value at bits firstBit .. firstBit + width - 1 (1 = byte 0
// bit 7), most significant first. width 1..32.
void PutBits(uint8_t* bytes, int firstBit, int width, uint32_t value);

// --- field codes --------------------------------------------------------------------------

// 12-bit altitude of an extended squitter, 25 ft steps (Q = 1):
// C1 A1 C2 A2 C4 A4 B1 Q B2 D2 B4 D4 with N = (altitude + 1000) / 25 in the bits without Q.
// The altitude is rounded to 25 ft and held within -1000 .. 50175 ft, the span of the code.
int EncodeAC12(double altitudeFt);
// 13-bit AC field of a surveillance reply, 25 ft steps: the 12-bit code with M = 0 put in at
// bit 6 (C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4 D4).
int EncodeAC13(double altitudeFt);
// 13-bit ID field from a Mode A code 0..07777 (four octal digits A B C D, A most
// significant): C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4, X = 0.
int EncodeIdentity(int modeA);
// The 6-bit code of a character of the identification alphabet: 'A'..'Z' 1..26, blank 32,
// '0'..'9' 48..57; lower-case letters as upper case; any other character becomes a blank.
int SixBitCode(char c);
// Movement code of a surface position (7 bits) for a ground speed in knots: 1 stopped,
// finer steps at low speed, 124 at 175 kt and above.
int SurfaceMovementCode(double speedKt);

// --- parity -------------------------------------------------------------------------------

// Sets the last 24 bits of the frame to its parity XOR overlay: the address for DF0, 4, 5,
// 16, 20, 21; the interrogator code for DF11 (0 for a squitter); 0 for DF17.
void SetParity(Frame& frame, uint32_t overlay);

// --- replies and squitters ----------------------------------------------------------------

// DF0 short air-air surveillance: VS (1 = on the ground), RI (reply information), AC.
Frame ShortAirAirReply(uint32_t address, bool onGround, int ri, double altitudeFt);
// DF4 surveillance altitude reply and DF20 Comm-B altitude reply (with mb).
Frame AltitudeReply(uint32_t address, int fs, int dr, int um, double altitudeFt);
Frame CommBAltitudeReply(uint32_t address, int fs, int dr, int um, double altitudeFt,
                         const Field56& mb);
// DF5 surveillance identity reply and DF21 Comm-B identity reply; modeA 0..07777.
Frame IdentityReply(uint32_t address, int fs, int dr, int um, int modeA);
Frame CommBIdentityReply(uint32_t address, int fs, int dr, int um, int modeA, const Field56& mb);
// DF11 all-call reply: an acquisition squitter with code 0, or the reply to a radar's
// all-call with its interrogator code (II 1..15, SI codes as 16 + SI).
Frame AllCallReply(uint32_t address, int ca, int interrogatorCode);
// DF17 extended squitter with its ME field.
Frame ExtendedSquitter(uint32_t address, int ca, const Field56& me);

// --- ME fields of the extended squitter ---------------------------------------------------

// Type codes 1..4 (emitter category set D, C, B, A), the category 0..7 and eight
// characters; a shorter ident is filled with blanks.
Field56 IdentificationMe(int typeCode, int category, std::string_view ident);
// Type codes 9..18: barometric altitude and the CPR position in the even or odd format.
Field56 AirbornePositionMe(int typeCode, double altitudeFt, double latitude, double longitude,
                           bool odd);
// Type codes 5..8: movement, ground track (a negative track sends "not valid") and the
// surface CPR position.
Field56 SurfacePositionMe(int typeCode, double speedKt, double trackDeg, double latitude,
                          double longitude, bool odd);
// Type code 19 subtype 1: ground speed east and north in knots (negative west, south),
// barometric vertical rate in ft/min (negative down).
Field56 AirborneVelocityMe(double eastKt, double northKt, double verticalRateFpm);
// Type code 31: operational status, subtype 0 airborne, 1 surface (version 2).
Field56 OperationalStatusMe(bool surface);

// --- Comm-B registers (MB of DF20/21) -----------------------------------------------------

// Register 2,0: aircraft identification.
Field56 IdentificationRegister(std::string_view ident);
// Register 4,0: selected vertical intention (MCP/FCU altitude, barometric setting in hPa).
Field56 SelectedVerticalIntentionRegister(double selectedAltitudeFt, double baroSettingHpa);
// Register 5,0: track and turn report.
Field56 TrackAndTurnRegister(double rollDeg, double trackDeg, double groundSpeedKt,
                             double trackRateDegPerS, double trueAirspeedKt);
// Register 6,0: heading and speed report.
Field56 HeadingAndSpeedRegister(double headingDeg, double indicatedAirspeedKt, double mach,
                                double baroRateFpm, double inertialRateFpm);

}  // namespace aerotrace::frames
