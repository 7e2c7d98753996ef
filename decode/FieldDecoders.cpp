/*
 * Picks single fields out of the raw bytes of surveillance, all-call and Comm-B replies, by fixed
 * bit positions, and turns them into line text and record values. The functions keep no state of
 * their own and share one signature, so they can be called through a FieldDecoder pointer. A code
 * that says nothing about a record value leaves the stored one as it was. Only the altitude,
 * identification and serverType results go into the context for later steps.
 */
#include "decode/FieldDecoders.h"

#include "decode/Altitude.h"
#include "decode/TextAppend.h"

namespace aerotrace {

namespace {

// Bit n of value as 0 or 1.
constexpr int Bit(int value, int n) {
    return (value >> n) & 1;
}

// A null entry or an index past the table adds nothing, so callers can pass a field that is wider
// than their table.
void AppendTable(DecodedLine& line, const char* const* texts, int count, int index) {
    if (index >= 0 && index < count && texts[index]) line += texts[index];
}

}  // namespace

void DecodeAC(FrameContext& ctx, PlaneRecord& plane) {
    const uint8_t* d = ctx.frame.data;
    ctx.altitude = AltitudeFromAC13(d[2], d[3], ctx.oldMarker);
    // An invalid code reaches ctx.altitude, while the record keeps its last good altitude.
    if (ctx.altitude != kInvalidAltitude) {
        plane.altitude = ctx.altitude;
        ctx.line += "AC:";
        AppendDecimal(ctx.line, ctx.altitude);
        ctx.line += "ft  ";
    } else {
        ctx.line += "AC: invalid ft  ";
    }
    ctx.line += ctx.oldMarker;
}

void DecodeID(FrameContext& ctx, PlaneRecord& plane) {
    const uint8_t* d = ctx.frame.data;
    // 13 bits, bit 12 first: C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4
    // (byte 2 bits 4..0, byte 3 bits 7..0).
    const int id = ((d[2] & 0x1F) << 8) | d[3];
    // The bits of the four octal digits are interleaved, so each digit is gathered bit by bit; bit
    // 6 (X) is ignored. With id = 0xAAA the bits 11, 9, 7, 5, 3 and 1 are set, which gives A = 7,
    // B = 7, C = 0, D = 0: code 7700.
    const int a = (Bit(id, 7) << 2) | (Bit(id, 9) << 1) | Bit(id, 11);   // A4 A2 A1
    const int b = (Bit(id, 1) << 2) | (Bit(id, 3) << 1) | Bit(id, 5);    // B4 B2 B1
    const int c = (Bit(id, 8) << 2) | (Bit(id, 10) << 1) | Bit(id, 12);  // C4 C2 C1
    const int dd = (Bit(id, 0) << 2) | (Bit(id, 2) << 1) | Bit(id, 4);   // D4 D2 D1
    // Stored as an octal number, three bits a digit: code 7700 is 4032 decimal. Compare it with
    // octal constants, not with the decimal reading of the digits.
    plane.squawk = static_cast<uint16_t>((a << 9) | (b << 6) | (c << 3) | dd);
    const char digits[4] = {char('0' + a), char('0' + b), char('0' + c), char('0' + dd)};
    plane.squawkText.assign(std::string_view(digits, 4));
    ctx.line += "ID:";
    ctx.line.append(digits, 4);
    ctx.line += "  ";
}

void DecodeVS(FrameContext& ctx, PlaneRecord& plane) {
    const int vs = Bit(ctx.frame.data[0], 2);  // byte 0 bit 2
    // The bit is set on the ground, hence the inversion.
    plane.airborne = vs == 0;
    if (vs) ctx.line += "on-ground  ";
}

void DecodeCC(FrameContext& ctx, PlaneRecord&) {
    if (Bit(ctx.frame.data[0], 1)) ctx.line += "crosslink  ";  // byte 0 bit 1
}

void DecodeRI(FrameContext& ctx, PlaneRecord& plane) {
    // clang-format off
    static const char* const kTexts[16] = {
        "no-ACAS  ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "no-Vmax  ", "Vmax<75kts  ", "Vmax:75..150kts  ", "Vmax:150..300kts  ",
        "Vmax:300..600kts  ", "Vmax:600..1200kts  ", "Vmax>1200kts  ", nullptr};
    // clang-format on
    const uint8_t* d = ctx.frame.data;
    // The field crosses a byte boundary: low bits 100 in byte 1 and a set top bit in byte 2 give 4
    // * 2 + 1 = 9, "Vmax<75kts".
    const int ri = ((d[1] & 7) << 1) | (d[2] >> 7);  // byte 1 bits 2..0, byte 2 bit 7
    AppendTable(ctx.line, kTexts, 16, ri);
    // Other values, 12 (300..600 kt) among them, leave the class as it was, so an earlier 2 or 3
    // persists.
    if (ri >= 9 && ri <= 11) plane.symbolClass = 2;   // at most 300 kt: slow
    if (ri == 13 || ri == 14) plane.symbolClass = 3;  // above 600 kt: fast
}

void DecodeFS(FrameContext& ctx, PlaneRecord& plane) {
    // Keep is for codes that don't tell air from ground, such as 4 and 5; they must not overwrite
    // what another field has established.
    enum Airborne { Keep, Yes, No };
    struct Status {
        const char* text;
        Airborne airborne;
    };
    static const Status kStatus[8] = {
        {nullptr, Keep},           {"FS:ground  ", No},      {"FS:alert/airborne  ", Yes},
        {"FS:alert/ground  ", No}, {"FS:alert/SPI  ", Keep}, {"FS:SPI  ", Keep},
        {nullptr, Keep},           {nullptr, Keep}};
    // The mask limits the index to 0..7, the size of the table, so no range check is needed.
    const Status& status = kStatus[ctx.frame.data[0] & 7];  // byte 0 bits 2..0
    if (status.text) ctx.line += status.text;
    if (status.airborne != Keep) plane.airborne = status.airborne == Yes;
}

void DecodeDR(FrameContext& ctx, PlaneRecord&) {
    static const char* const kTexts[8] = {nullptr,          "DR:CommB  ",     "DR:2  ", "DR:3  ",
                                          "DR:CommB-bc1  ", "DR:CommB-bc2  ", "DR:6  ", "DR:7  "};
    // Five bits reach 31 but the table ends at 7; AppendTable drops the rest without text.
    AppendTable(ctx.line, kTexts, 8, ctx.frame.data[1] >> 3);  // byte 1 bits 7..3
}

void DecodeUM(FrameContext& ctx, PlaneRecord&) {
    static const char* const kIds[4] = {"", "/Comm-B", "/Comm-C", "/Comm-D"};
    const uint8_t* d = ctx.frame.data;
    // Example: low bits 001 in byte 1 and top bits 010 in byte 2 give 10, which splits into IIS 2
    // and IDS 2 and prints "UM:Int=2/Comm-C".
    const int um = ((d[1] & 7) << 3) | (d[2] >> 5);  // byte 1 bits 2..0, byte 2 bits 7..5
    if (um == 0) return;
    ctx.line += "UM:Int=";
    AppendDecimal(ctx.line, um >> 2);  // IIS: UM bits 5..2
    ctx.line += kIds[um & 3];          // IDS: UM bits 1..0
    ctx.line += "  ";
}

void DecodeCA(FrameContext& ctx, PlaneRecord&) {
    static const char* const kTexts[8] = {"CA:L1  ",        nullptr,       nullptr,   nullptr,
                                          "CA:L2-ground  ", "CA:L2-air  ", "CA:L2  ", "CA:7  "};
    AppendTable(ctx.line, kTexts, 8, ctx.frame.data[0] & 7);  // byte 0 bits 2..0
}

void DecodeMV(FrameContext& ctx, PlaneRecord&) {
    const uint8_t* d = ctx.frame.data;
    // The first MV byte tells the layout. Only 0x30 is split into fields; other content is shown
    // as plain hex.
    if (d[4] != 0x30) {
        ctx.line += "MV:";
        AppendHexBytes(ctx.line, d + 4, 7);  // bytes 4..10
        ctx.line += "  ";
        return;
    }
    // VDS 3,0: a resolution advisory. ARA: byte 5, byte 6 bits 7..2; RAC: byte 6 bits 1..0,
    // byte 7 bits 7..6; RAT: byte 7 bit 5; MTE: byte 7 bit 4.
    ctx.line += "MV:VDS1=3/VDS2=0/ARA=";
    // ARA is 14 bits, eight from byte 5 and six from byte 6. Bytes 0x81 0x06 0x60 give 129 * 64 +
    // 1 = 0x2041, then RAC 2 * 4 + 1 = 9, RAT 1 and MTE 0.
    AppendHexMin(ctx.line, uint32_t(d[5]) * 64 + (d[6] >> 2), 2);
    ctx.line += "/RAC=";
    AppendDecimal(ctx.line, (d[6] & 3) * 4 + (d[7] >> 6));
    ctx.line += "/RAT=";
    AppendDecimal(ctx.line, Bit(d[7], 5));
    ctx.line += "/MTE=";
    AppendDecimal(ctx.line, Bit(d[7], 4));
    ctx.line += "  ";
}

void DecodeMB(FrameContext& ctx, PlaneRecord& plane) {
    const uint8_t* d = ctx.frame.data;
    ctx.line += "MB:";
    AppendHexBytes(ctx.line, d + 4, 7);  // bytes 4..10
    ctx.line += ' ';
    // An identification already in the record is not replaced from here; this register only fills
    // an empty one.
    if (!plane.ident.empty() || d[4] != 0x20) return;
    // Register 2,0, aircraft identification: eight 6-bit characters in bytes 5..10.
    const uint64_t bits = (uint64_t(d[5]) << 40) | (uint64_t(d[6]) << 32) | (uint64_t(d[7]) << 24) |
                          (uint64_t(d[8]) << 16) | (uint64_t(d[9]) << 8) | d[10];
    // The flag is shared through the context, so an earlier bad character must be cleared before
    // this check.
    ctx.badChar = false;
    char ident[8];
    // The shift falls from 42 to 0 in steps of six: the first character is the top six bits of
    // byte 5, the last the low six of byte 10.
    for (int i = 0; i < 8; ++i)
        ident[i] = SixBitChar(int(bits >> (42 - 6 * i)) & 0x3F, ctx.badChar);
    // One bad character rejects the whole identification; the hex text already on the line stays.
    if (ctx.badChar) return;
    ctx.line.append(ident, 8);
    ctx.line += "  ";
    plane.ident.assign(std::string_view(ident, 8));
    ctx.identChanged = true;
    ctx.serverType = 1;
}

}  // namespace aerotrace
