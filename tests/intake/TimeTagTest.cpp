// Decoder time tags to local time: the zero time, re-synchronisation and the gauge.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

const std::string kShort = "5D4840D6E9B1E6";

// DayTime counts in days; the tests compare in seconds to keep their tolerances readable.
double seconds(DayTime t) {
    return t * kSecondsPerDay;
}

struct TagPairCase {
    const char* name;
    int clockHz;
    std::string firstTag, secondTag;  // 12 hex digits each
    // Negative when the second tag lies before the first.
    double secondsApart;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const TagPairCase& c, std::ostream* os) {
    *os << c.name;
}

class TagPair : public IntakeFixture, public ::testing::WithParamInterface<TagPairCase> {};

TEST_P(TagPair, TagDifferenceIsTimeDifference) {
    const TagPairCase& c = GetParam();
    parts.options.tagClockHz = c.clockHz;
    // Both frames sit in one buffer and share its arrival time, so a difference between their
    // times can come only from the tags.
    TrxString rx = buffer("@" + c.firstTag + kShort + ";\r\n@" + c.secondTag + kShort + ";\r\n");
    intake.flushFrames(rx, false, false);
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[0].time, start);  // the first tag sets the zero time
    EXPECT_NEAR(seconds(frames[1].time - frames[0].time), c.secondsApart, 1e-5);
    // In the text form a tag of twelve zeros counts like any other, unlike in the binary form
    // tested at the end.
    EXPECT_EQ(parts.counters.timeTagSeen, 2);
}

// 0xB71B00 is 12,000,000 ticks, one second at 12 MHz, and 0x1312D00 is 20,000,000. In
// LowHalfCarriesIntoHigh, 0x1B71AFF - 0xFFFFFF is again 0xB71B00, which comes out right only if
// both six-digit halves are joined before subtracting.
INSTANTIATE_TEST_SUITE_P(
    Table, TagPair,
    ::testing::Values(
        TagPairCase{"TwelveMegahertz", 12'000'000, "000000000000", "000000B71B00", 1.0},
        TagPairCase{"TwentyMegahertz", 20'000'000, "000000000000", "000001312D00", 1.0},
        TagPairCase{"LowHalfCarriesIntoHigh", 12'000'000, "000000FFFFFF", "000001B71AFF", 1.0},
        TagPairCase{"LowerCaseDigits", 12'000'000, "00000a000000", "00000a5b8d80", 0.5},
        TagPairCase{"HalfASecondBack", 12'000'000, "000100B71B00", "0001005B8D80", -0.5}),
    [](const auto& info) { return std::string(info.param.name); });

class TimeTag : public IntakeFixture {
  protected:
    // Kept across the calls of a test, as its arrival time and prevTime are what TAG2Time measures
    // tags against.
    TrxString rx;
    void SetUp() override {
        IntakeFixture::SetUp();
        rx = buffer("");
    }
    // Tag time in days for a count of seconds.
    static double tag(double s) { return s * kOneSecond; }
};

TEST_F(TimeTag, FirstTagInitiatesTheZeroTimeOnce) {
    // The first tag is taken to have arrived just now, so the zero time becomes start - 100 s:
    // 09:05:30 less 1:40 is the 09:03:50 in the memo.
    EXPECT_DOUBLE_EQ(intake.TAG2Time(rx, tag(100)), start);
    EXPECT_NEAR(seconds(intake.zeroTime), seconds(start) - 100, 1e-4);
    EXPECT_NEAR(seconds(intake.TAG2Time(rx, tag(101))), seconds(start) + 1, 1e-4);
    EXPECT_EQ(parts.memo1.lines(),
              std::vector<std::string>{"initiate 0-time to 2026/12/21,09:03:50.000"});
    EXPECT_EQ(intake.zeroTimeCorrections, 0);
}

TEST_F(TimeTag, TagMoreThanTwoSecondsAheadIsAdjusted) {
    intake.TAG2Time(rx, tag(100));
    EXPECT_NEAR(seconds(intake.TAG2Time(rx, tag(101.9))), seconds(start) + 1.9, 1e-4);
    EXPECT_EQ(intake.zeroTimeCorrections, 0);

    // 2.5 s ahead of the arrival is beyond the limit, so the zero time is set anew to start -
    // 102.5 s, or 09:03:47.5, and the frame gets its arrival time.
    EXPECT_DOUBLE_EQ(intake.TAG2Time(rx, tag(102.5)), start);
    EXPECT_EQ(intake.zeroTimeCorrections, 1);
    EXPECT_EQ(parts.memo1.lines().back(), "adjust 0-time to 09:03:47.500");
}

TEST_F(TimeTag, TagMoreThanTwoSecondsBeforeThePreviousArrivalIsFixed) {
    intake.TAG2Time(rx, tag(100));
    // Moving only rxTime shows which time the limit is measured from: tag 98.1 lies 11.9 s before
    // the arrival but only 1.9 s before prevTime, and is accepted.
    rx.rxTime = start + 10 * kOneSecond;  // prevTime stays at start
    EXPECT_NEAR(seconds(intake.TAG2Time(rx, tag(98.1))), seconds(start) - 1.9, 1e-4);
    EXPECT_EQ(parts.memo1.count(), 1u);

    EXPECT_DOUBLE_EQ(intake.TAG2Time(rx, tag(97.5)), rx.rxTime);
    // A fix for a late tag counts down and an adjustment for an early one counts up, so the
    // counter is a balance and not a total.
    EXPECT_EQ(intake.zeroTimeCorrections, -1);
    EXPECT_EQ(parts.memo1.lines().back(), "time out of range, fixed");
}

TEST_F(TimeTag, GaugeShowsTheDeviationOnlyWhenSwitchedOn) {
    intake.TAG2Time(rx, tag(100));
    intake.TAG2Time(rx, tag(103));  // adjusted
    EXPECT_EQ(parts.status.timeGauge, 0);
    EXPECT_EQ(parts.status.timeKorrLabel, "");

    parts.options.showTimeGauge = true;
    // The adjustment moved the zero time to start - 103 s, so tag 102 now means one second before
    // the arrival.
    intake.TAG2Time(rx, tag(102));  // 1 s behind the arrival: 50 fiftieths
    EXPECT_EQ(parts.status.timeGauge, 50);
    // With prevTime still at start, a tag 13 s behind would be fixed to the arrival time, and the
    // gauge's stop could not be seen.
    rx.prevTime = 0;
    intake.TAG2Time(rx, tag(90));  // 13 s behind: the gauge stops at 3 s
    EXPECT_EQ(parts.status.timeGauge, 150);
    intake.TAG2Time(rx, tag(110));  // ahead: adjusted, and the count shown
    EXPECT_EQ(parts.status.timeGauge, -150);
    EXPECT_EQ(parts.status.timeKorrLabel, "2");
}

struct BadTagCase {
    const char* name;
    std::string tag;
    std::string errorLine;
};

void PrintTo(const BadTagCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTag : public IntakeFixture, public ::testing::WithParamInterface<BadTagCase> {};

// A bad digit costs a frame only its tag: it is still cut, with its arrival time, and the zero
// time stays unset.
TEST_P(BadTag, FrameKeepsItsArrivalTimeAndTheErrorLogNamesTheHalf) {
    parts.options.errorLogEnabled = true;
    parts.logs.StartErrorLog();
    TrxString rx = buffer("@" + GetParam().tag + kShort + ";");
    intake.flushFrames(rx, false, false);
    // Stopped before the file is read back, so that the line looked for is in it.
    parts.logs.StopErrorLog();

    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frameHex(frames[0]), kShort);
    EXPECT_DOUBLE_EQ(frames[0].time, start);
    EXPECT_EQ(intake.zeroTime, 0);

    std::ifstream in(parts.logs.errorPath(), std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("\r\n09:05:30 : " + GetParam().errorLine + "\r\n"), std::string::npos)
        << log.str();
}

// The twelve digits are checked as two halves of six, and the log line quotes the faulty half
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTag,
    ::testing::Values(BadTagCase{"High", "00G000B71B00", "GetZeitmarke H:>>00G000<<"},
                      BadTagCase{"Low", "000000B71 00", "GetZeitmarke L:>>B71 00<<"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Asc2int, HexDigitsInEitherCaseAndZeroForTheRest) {
    const std::string digits = "0123456789ABCDEFabcdef";
    const int values[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                          11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(Intake::asc2int(digits[i]), values[i]);
    // Includes the direct neighbours of the three digit ranges, such as "/" and ":" around 0 to 9,
    // and two bytes that are negative where char is signed.
    for (char c : std::string("gG /:@`*;\x80\xff")) EXPECT_EQ(Intake::asc2int(c), 0) << int(c);
}

}  // namespace

// Stations serving the binary form send a tag of 0 for frames that came to them without one.
TEST_F(TimeTag, BinaryFrameWithTagZeroKeepsItsArrivalTime) {
    const std::string shortFrame = bytes({0x5D, 0x48, 0x40, 0xD6, 0xE9, 0xB1, 0xE6});
    // An escape byte, the type "2" for a short frame, six tag bytes and a signal byte precede the
    // data. No later byte is 0x1A, so none needs doubling.
    const std::string untagged = bytes({0x1A, '2', 0, 0, 0, 0, 0, 0, 0x40}) + shortFrame;
    const std::string tagged = bytes({0x1A, '2', 0, 0, 0, 0, 0x10, 0, 0x40}) + shortFrame;
    // The zero tag stands both before and after the real one: the first must not set the zero
    // time, and the last must not be placed 0x1000 ticks before it.
    TrxString rx = buffer(untagged + tagged + untagged);
    intake.flushFrames(rx, true, true);
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 3u);
    for (const RawFrame& f : frames) EXPECT_DOUBLE_EQ(f.time, start);
    // Only the real tag set the zero time, and nothing was corrected.
    EXPECT_EQ(parts.counters.timeTagSeen, 1);
    EXPECT_EQ(intake.zeroTimeCorrections, 0);
    EXPECT_EQ(parts.memo1.count(), 1u);
}
