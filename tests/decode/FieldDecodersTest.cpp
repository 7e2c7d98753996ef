/*
 * Runs the decoders of single reply fields one at a time on short hand-made frames and checks the
 * text they append, what they store in the aircraft's record and what they report in the frame
 * context. A table covers the texts, and the tests after it cover the stored state. Each run gets
 * a fresh context, but a test may pass one record through several runs, because some results
 * depend on what an earlier reply left there.
 */
#include <gtest/gtest.h>

#include <optional>

#include "DecodeTestSupport.h"
#include "decode/Altitude.h"
#include "decode/FieldDecoders.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. An empty text means that the decoder must add nothing.
struct FieldCase {
    const char* name;
    const char* frame;  // hexadecimal, parity irrelevant here
    FieldDecoder decoder;
    const char* text;  // what the decoder appends to the line
};

// AC_35000: without its M and Q bits the field 1690 is 1440, and 1440 * 25 - 1000 = 35000.
// MV_RaFields: after 30 come the bytes 12 37 B0; their first 14 bits are 48D, the next four 1110 =
// 14, then one bit each for RAT and MTE. UM_Int15_CommD has all six UM bits set: four give 15, two
// give Comm-D.
const FieldCase kFieldCases[] = {
    {"AC_35000", "20001690000000", DecodeAC, "AC:35000ft  "},
    {"AC_Minus1000", "20000010000000", DecodeAC, "AC:-1000ft  "},
    {"AC_GillhamMinus700", "20001002000000", DecodeAC, "AC:-700ft  (old)  "},
    {"AC_GillhamC0_Invalid", "20000002000000", DecodeAC, "AC: invalid ft  (old)  "},
    {"ID_7700", "28000AAA000000", DecodeID, "ID:7700  "},
    {"ID_RealDf21_1346", "A800292DFFBBA9383FFCEB903D01", DecodeID, "ID:1346  "},
    {"ID_0000", "28000000000000", DecodeID, "ID:0000  "},
    {"VS_OnGround", "04000000000000", DecodeVS, "on-ground  "},
    {"VS_Airborne", "00000000000000", DecodeVS, ""},
    {"CC_Crosslink", "02000000000000", DecodeCC, "crosslink  "},
    {"CC_None", "00000000000000", DecodeCC, ""},
    {"RI_0", "00000000000000", DecodeRI, "no-ACAS  "},
    {"RI_3", "00018000000000", DecodeRI, ""},
    {"RI_8", "00040000000000", DecodeRI, "no-Vmax  "},
    {"RI_9", "00048000000000", DecodeRI, "Vmax<75kts  "},
    {"RI_12", "00060000000000", DecodeRI, "Vmax:300..600kts  "},
    {"RI_14", "00070000000000", DecodeRI, "Vmax>1200kts  "},
    {"RI_15", "00078000000000", DecodeRI, ""},
    {"FS_0", "20000000000000", DecodeFS, ""},
    {"FS_2", "22000000000000", DecodeFS, "FS:alert/airborne  "},
    {"FS_4", "24000000000000", DecodeFS, "FS:alert/SPI  "},
    {"FS_5", "25000000000000", DecodeFS, "FS:SPI  "},
    {"FS_7", "27000000000000", DecodeFS, ""},
    {"DR_1", "20080000000000", DecodeDR, "DR:CommB  "},
    {"DR_5", "20280000000000", DecodeDR, "DR:CommB-bc2  "},
    {"DR_16", "20800000000000", DecodeDR, ""},
    {"UM_0", "20000000000000", DecodeUM, ""},
    {"UM_Int1_CommB", "2000A000000000", DecodeUM, "UM:Int=1/Comm-B  "},
    {"UM_Int15_CommD", "2007E000000000", DecodeUM, "UM:Int=15/Comm-D  "},
    {"UM_Int2", "20010000000000", DecodeUM, "UM:Int=2  "},
    {"CA_0", "58000000000000", DecodeCA, "CA:L1  "},
    {"CA_2", "5A000000000000", DecodeCA, ""},
    {"CA_4", "5C000000000000", DecodeCA, "CA:L2-ground  "},
    {"CA_5", "8D4840D6202CC371C32CE0576098", DecodeCA, "CA:L2-air  "},
    {"CA_7", "5F000000000000", DecodeCA, "CA:7  "},
    {"MV_Hex", "80000000580F2A1B3C4D5E000000", DecodeMV, "MV:580F2A1B3C4D5E  "},
    {"MV_RaZeros", "8000000030000000000000000000", DecodeMV,
     "MV:VDS1=3/VDS2=0/ARA=00/RAC=0/RAT=0/MTE=0  "},
    {"MV_RaFields", "800000003012 37B0000000000000", DecodeMV,
     "MV:VDS1=3/VDS2=0/ARA=48D/RAC=14/RAT=1/MTE=1  "},
    {"MB_NotRegister20", "A800292DFFBBA9383FFCEB903D01", DecodeMB, "MB:FFBBA9383FFCEB "},
    {"MB_Ident", "A000083E202CC371C31DE0AA1CCF", DecodeMB, "MB:202CC371C31DE0 KLM1017   "},
    {"MB_IdentWithBadChar", "A000083E20000000000000000000", DecodeMB, "MB:20000000000000 "},
};

// Lets a table entry group its digits with spaces, as MV_RaFields does; FrameFromHex would throw
// on a space.
std::string Compact(const char* hex) {
    std::string s;
    for (const char* p = hex; *p; ++p)
        if (*p != ' ') s += *p;
    return s;
}

class FieldDecoderTable : public ::testing::TestWithParam<FieldCase> {};

// The text already in the line must survive, so a decoder that assigns instead of appending fails.
// The record is new for each case, which MB_Ident needs: the callsign shows only while none is
// stored.
TEST_P(FieldDecoderTable, AppendsItsText) {
    const FieldCase& c = GetParam();
    FrameContext ctx;
    ctx.frame = FrameFromHex(Compact(c.frame));
    ctx.line = "prefix ";
    PlaneRecord plane;
    c.decoder(ctx, plane);
    EXPECT_EQ(ctx.line, std::string("prefix ") + c.text);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldDecoderTable, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs one decoder on a fresh context for the frame.
FrameContext RunDecoder(FieldDecoder decoder, const char* hex, PlaneRecord& plane) {
    FrameContext ctx;
    ctx.frame = FrameFromHex(hex);
    decoder(ctx, plane);
    return ctx;
}

// The same record goes through both runs. The invalid code shows in the context's altitude, while
// the record keeps 35000.
TEST(DecodeAC, StoresValidAltitudesAndKeepsTheLastOnInvalidOnes) {
    PlaneRecord plane;
    EXPECT_EQ(RunDecoder(DecodeAC, "20001690000000", plane).altitude, 35000);
    EXPECT_EQ(plane.altitude, 35000);
    const FrameContext invalid = RunDecoder(DecodeAC, "20000002000000", plane);
    EXPECT_EQ(invalid.altitude, kInvalidAltitude);
    EXPECT_STREQ(invalid.oldMarker, "(old)  ");
    EXPECT_EQ(plane.altitude, 35000);
}

// The number holds the four digits in octal, so the expected values need their leading zero: 07700
// is 4032 in decimal.
TEST(DecodeID, StoresTheSquawkAsNumberAndDigits) {
    PlaneRecord plane;
    RunDecoder(DecodeID, "28000AAA000000", plane);
    EXPECT_EQ(plane.squawk, 07700);
    EXPECT_EQ(plane.squawkText, "7700");
    RunDecoder(DecodeID, "A800292DFFBBA9383FFCEB903D01", plane);
    EXPECT_EQ(plane.squawk, 01346);
    EXPECT_EQ(plane.squawkText, "1346");
}

// Each frame runs from both starting states, since a status that leaves the state alone would
// otherwise look like one that sets it. FS is the low three bits of the first byte: 21 is FS 1, on
// the ground.
TEST(AirborneState, FollowsVerticalAndFlightStatus) {
    struct Case {
        FieldDecoder decoder;
        const char* frame;
        std::optional<bool> airborne;  // nullopt: left as it was
    };
    const Case cases[] = {
        {DecodeVS, "04000000000000", false}, {DecodeVS, "00000000000000", true},
        {DecodeFS, "20000000000000", {}},    {DecodeFS, "21000000000000", false},
        {DecodeFS, "22000000000000", true},  {DecodeFS, "23000000000000", false},
        {DecodeFS, "24000000000000", {}},    {DecodeFS, "25000000000000", {}},
        {DecodeFS, "26000000000000", {}},
    };
    for (const Case& c : cases)
        for (bool before : {false, true}) {
            PlaneRecord plane;
            plane.airborne = before;
            RunDecoder(c.decoder, c.frame, plane);
            EXPECT_EQ(plane.airborne, c.airborne.value_or(before)) << c.frame << " " << before;
        }
}

TEST(DecodeRI, SetsTheSymbolSizeFromTheMaximumAirspeed) {
    // RI 8..15 in byte 1 bits 2..0 and byte 2 bit 7.
    const int expected[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 3, 3, 1};
    // RI 9 is split into 4 in byte 1 and 80 hexadecimal in byte 2, and gives class 2. Codes
    // expected to give 1 end where the record started.
    for (int ri = 0; ri < 16; ++ri) {
        PlaneRecord plane;  // symbolClass 1
        FrameContext ctx;
        ctx.frame.data[1] = uint8_t(ri >> 1);
        ctx.frame.data[2] = uint8_t((ri & 1) << 7);
        DecodeRI(ctx, plane);
        EXPECT_EQ(plane.symbolClass, expected[ri]) << ri;
    }
}

// The second reply is well formed, so only the callsign already stored keeps it out; its line ends
// after the hexadecimal digits.
TEST(DecodeMB, TakesTheCommBIdentificationOnlyWhileTheAircraftHasNone) {
    PlaneRecord plane;
    const FrameContext first = RunDecoder(DecodeMB, "A000083E202CC371C31DE0AA1CCF", plane);
    EXPECT_EQ(plane.ident, "KLM1017 ");
    EXPECT_TRUE(first.identChanged);
    EXPECT_EQ(first.serverType, 1);

    // Another register 2,0 identification (KLM1023) shows as hexadecimal only.
    const FrameContext second = RunDecoder(DecodeMB, "A000083E202CC371C32CE0000000", plane);
    EXPECT_EQ(second.line, "MB:202CC371C32CE0 ");
    EXPECT_EQ(plane.ident, "KLM1017 ");
    EXPECT_FALSE(second.identChanged);
}

// Unlike an extended squitter, which stores question marks, this reply leaves the callsign empty,
// so a later good one can still be taken.
TEST(DecodeMB, IgnoresAnIdentificationWithACharacterOutsideTheAlphabet) {
    PlaneRecord plane;
    const FrameContext ctx = RunDecoder(DecodeMB, "A000083E20000000000000000000", plane);
    EXPECT_TRUE(ctx.badChar);
    EXPECT_TRUE(plane.ident.empty());
    EXPECT_FALSE(ctx.identChanged);
    EXPECT_EQ(ctx.serverType, 0);
}

}  // namespace
