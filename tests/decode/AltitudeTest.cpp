#include <gtest/gtest.h>

#include "decode/Altitude.h"

using namespace aerotrace;

namespace {

struct Ac13Case {
    const char* name;
    uint8_t byte2, byte3;  // byte 2 bits 4..0 = C1 A1 C2 A2 C4; byte 3 = A4 M B1 Q B2 D2 B4 D4
    int feet;
    bool gillham;
};

const Ac13Case kAc13Cases[] = {
    {"Q1_N1440_is35000", 0x16, 0x90, 35000, false},
    {"Q1_N0_isMinus1000", 0x00, 0x10, -1000, false},
    {"Q1_RealDf20_32300", 0x14, 0xB4, 32300, false},  // frame A02014B4...
    {"UpperBitsOfByte2AreNotAltitude", 0xF6, 0x90, 35000, false},
    {"Metric_N0", 0x00, 0x50, -984, false},        // round(-300 x 3.281)
    {"Metric_N20", 0x00, 0x74, -328, false},       // round(-100 x 3.281)
    {"Gillham_Minus700", 0x10, 0x02, -700, true},  // C1 and B4
    {"Gillham_C0_Invalid", 0x00, 0x02, kInvalidAltitude, true},
};

TEST(AltitudeFromAC13, ConvertsTheTableOfCodes) {
    for (const Ac13Case& c : kAc13Cases) {
        const char* marker = "stale";
        EXPECT_EQ(AltitudeFromAC13(c.byte2, c.byte3, marker), c.feet) << c.name;
        EXPECT_STREQ(marker, c.gillham ? "(old)  " : "") << c.name;
    }
}

TEST(AltitudeFromAC12, MatchesTheSquitterAltitudes) {
    const char* marker = nullptr;
    // Airborne position of 40621D: ME bytes 5, 6 = C3 82 -> code C38, 38000 ft.
    EXPECT_EQ(AltitudeFromAC12(0xC38, marker), 38000);
    EXPECT_STREQ(marker, "");
    // The same Gillham code as AC13 0x1002 without M: C1 = bit 11, B4 = bit 1.
    EXPECT_EQ(AltitudeFromAC12(0x802, marker), -700);
    EXPECT_STREQ(marker, "(old)  ");
    EXPECT_EQ(AltitudeFromAC12(0x010, marker), -1000);
    EXPECT_STREQ(marker, "");
}

TEST(GillhamAltitude, DecodesGrayCodeAndTheReflectedHundreds) {
    struct Case {
        int code;  // D2 D4 A1 A2 A4 B1 B2 B4 C1 C2 C4
        int feet;
    };
    const Case cases[] = {
        {0b00000001'100, -700},   // G = 1 (odd), C = 100 -> step 0
        {0b00000011'001, -200},   // G = 2 (even), C = 001 -> step 0
        {0b00000001'001, -300},   // G = 1 (odd), C = 001 -> step 4
        {0b00000011'110, 100},    // G = 2 (even), C = 110 -> step 3
        {0b00011101'010, 10000},  // G = 22 (Gray 11101), C = 010 -> step 2
        {0b00000011'000, kInvalidAltitude},
        {0b00000011'101, kInvalidAltitude},
        {0b00000011'111, kInvalidAltitude},
    };
    for (const Case& c : cases) EXPECT_EQ(GillhamAltitude(c.code), c.feet) << c.code;
}

TEST(SixBitChar, MapsTheAlphabetAndMarksTheRest) {
    struct Case {
        int code;
        char ch;
        bool bad;
    };
    const Case cases[] = {{1, 'A', false},  {26, 'Z', false}, {32, ' ', false}, {48, '0', false},
                          {57, '9', false}, {0, '?', true},   {27, '?', true},  {33, '?', true},
                          {58, '?', true},  {63, '?', true}};
    for (const Case& c : cases) {
        bool bad = false;
        EXPECT_EQ(SixBitChar(c.code, bad), c.ch) << c.code;
        EXPECT_EQ(bad, c.bad) << c.code;
    }
    bool bad = true;
    SixBitChar(1, bad);
    EXPECT_TRUE(bad) << "a good character leaves an earlier mark";
}

}  // namespace
