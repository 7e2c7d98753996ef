#include "station/DayTime.h"

#include <gtest/gtest.h>

#include "station/Clock.h"

using namespace aerotrace;

// The tests run with TZ=UTC, so local time equals UTC here.
TEST(DayTime, UnixSecondsRoundTripToTheMillisecond) {
    const DayTime t = dayTimeFromUnixSeconds(1446332400.125);
    EXPECT_EQ(formatDate(t), "2015/10/31");
    EXPECT_EQ(formatTimeMs(t), "23:00:00.125");
    EXPECT_NEAR(unixSecondsFromDayTime(t), 1446332400.125, 1e-3);
}

TEST(DayTime, TextForms) {
    const DayTime t = makeDayTime(2026, 3, 7, 9, 5, 4, 7);
    EXPECT_EQ(formatTime(t), "09:05:04");
    EXPECT_EQ(formatTimeMsParen(t), "09:05:04 (007)");
    EXPECT_EQ(formatStampYYMMDD(t), "-260307");
    EXPECT_EQ(formatStampYYMMDDHHNN(t), "-260307-0905");
    EXPECT_EQ(formatShortDate(t), "07.03.2026");
}

TEST(Clock, SetClockStandsStillUntilAdvanced) {
    Clock clock;
    clock.set(makeDayTime(2026, 1, 1));
    EXPECT_DOUBLE_EQ(clock.now(), makeDayTime(2026, 1, 1));
    clock.advanceSeconds(1.5);
    EXPECT_EQ(formatTimeMs(clock.now()), "00:00:01.500");
}

TEST(Clock, WallClockIsNearTheSystemTime) {
    Clock clock;
    const double unixNow = double(time(nullptr));
    EXPECT_NEAR(unixSecondsFromDayTime(clock.now()), unixNow, 2.0);
}
