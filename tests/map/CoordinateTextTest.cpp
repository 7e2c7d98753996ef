/*
 * Checks the text that the map shows for coordinates, headings and fixed-point numbers, by
 * comparing exact strings from small case tables. The functions under test keep no state between
 * the cases, so rows can be added in any order.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "map/CoordinateText.h"

using namespace aerotrace;

namespace {
constexpr double kDeg = std::numbers::pi / 180;
const std::string deg(1, kDegreeSign);
}  // namespace

TEST(CoordinateTextTest, EachFormatWritesItsText) {
    struct Case {
        double degrees;
        CoordinateFormat format;
        std::string text;
    };
    // Hard rows: -0.5 keeps its sign although its whole degrees are 0, while -0.00001 rounds to
    // zero and loses it. 51.1875 splits into 0.1875 * 60 = 11.25 minutes, and the 0.25 into 15
    // seconds.
    const Case cases[] = {
        {51.1234, CoordinateFormat::Decimal, "51.1234" + deg},
        {-6.00004, CoordinateFormat::Decimal, "-6.0000" + deg},
        {-0.00001, CoordinateFormat::Decimal, "0.0000" + deg},
        {179.99999, CoordinateFormat::Decimal, "180.0000" + deg},
        {51.5, CoordinateFormat::DecimalMinutes, "51" + deg + " 30.00'"},
        {-0.5, CoordinateFormat::DecimalMinutes, "-0" + deg + " 30.00'"},
        {8.1234, CoordinateFormat::DecimalMinutes, "8" + deg + " 7.40'"},
        {51.1875, CoordinateFormat::MinutesSeconds, "51" + deg + " 11' 15''"},
        {-33.8568, CoordinateFormat::MinutesSeconds, "-33" + deg + " 51' 24''"},
        {0.0, CoordinateFormat::MinutesSeconds, "0" + deg + " 0' 0''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(koordtostr_Grad(c.degrees, c.format), c.text) << c.degrees;
}

TEST(CoordinateTextTest, RadiansAreShownInDegrees) {
    EXPECT_EQ(koordtostr(0.8901179185171081, CoordinateFormat::Decimal), "51.0000" + deg);
    EXPECT_EQ(koordtostr(-std::numbers::pi / 4, CoordinateFormat::DecimalMinutes),
              "-45" + deg + " 0.00'");
}

// Two roundings in a row: 1234.56789 first becomes 1234.568 (seven digits) and is then padded to
// 1234.5680, where a single rounding would give 1234.5679. 1e300 has 301 integer digits, the point
// and four decimals: 306 characters.
TEST(CoordinateTextTest, FixedNotationRoundsToTheSignificantDigitsFirst) {
    EXPECT_EQ(formatFixed(50.12345678, 7, 4), "50.1235");
    EXPECT_EQ(formatFixed(1234.56789, 7, 4), "1234.5680");
    EXPECT_EQ(formatFixed(8.5, 7, 4), "8.5000");
    EXPECT_EQ(formatFixed(1e300, 7, 4).size(), 306u);  // long, and nothing cut off
}

TEST(CoordinateTextTest, FixedNotationRoundsOnTheExactBinaryValue) {
    struct Case {
        double value;
        int precision, decimals;
        const char* text;
    } const cases[] = {
        {-0.00004, 7, 4, "0.0000"},             // rounds to zero: no sign left
        {0.00005, 7, 4, "0.0001"},              // stored a little above the half
        {0.00015, 7, 4, "0.0001"},              // stored a little below the half
        {2.5, 15, 0, "2"},                      // an exact half goes to the even digit
        {-14.99995, 7, 4, "-15.0000"},          // the carry runs into the integer part
        {123456789.0, 7, 4, "123456800.0000"},  // cut to seven significant digits
        {12.345, 4, 2, "12.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.precision, c.decimals), c.text) << c.value;
}

TEST(CoordinateTextTest, HeadingTextHonoursTheHeadingRange) {
    struct Case {
        double degrees;
        bool range180;
        std::string text;
    };
    // The range is applied together with the rounding: 359.6 becomes 360, which must read 0 in
    // both ranges. 181 reads 181 - 360 = -179 in the signed range, and -90 reads 270 in the other.
    const Case cases[] = {
        {0, false, "0"},     {90, false, "90"},      {180, false, "180"},
        {181, false, "181"}, {-90, false, "270"},    {359.6, false, "0"},
        {180, true, "180"},  {181, true, "-179"},    {359.6, true, "0"},
        {-90, true, "-90"},  {-179.4, true, "-179"}, {0.5, false, "0"},  // half to even
        {1.5, false, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rad2instr(c.degrees * kDeg, c.range180), c.text) << c.degrees << c.range180;
}

// A character that is no hex digit gives 0, just like '0', so a caller cannot tell the two apart
// by the result.
TEST(CoordinateTextTest, HexDigitValues) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9}, {'A', 10}, {'f', 15},
                                          {'F', 15}, {'G', 0}, {' ', 0},  {'\xFF', 0}};
    for (const auto& [c, v] : cases) EXPECT_EQ(asc2int(c), v) << c;
}
