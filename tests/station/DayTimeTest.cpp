#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <ctime>

#include "station/Clock.h"
#include "station/DayTime.h"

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

// Local time is worked out from a kept offset; it must still follow the zone's transitions,
// whatever order the times come in.
TEST(DayTime, LocalTimeFollowsTheZoneAcrossItsTransitions) {
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
        GTEST_SKIP() << "no zone data";
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Summer time began on 2026-03-29 at 01:00 UTC; 00:59 and 01:14 UTC share a quarter hour
    // with neither the one before nor the one after.
    const double transition = 1774746000;
    struct Case {
        double unixSeconds;
        const char* local;
    };
    const Case cases[] = {
        {transition - 1, "2026/03/29 01:59:59.000"},
        {transition + 1, "2026/03/29 03:00:01.000"},
        {transition - 901, "2026/03/29 01:44:59.000"},
        {transition + 899, "2026/03/29 03:14:59.000"},
        {1446332400.125, "2015/11/01 00:00:00.125"},
        {transition - 1, "2026/03/29 01:59:59.000"},
        {transition + 1, "2026/03/29 03:00:01.000"},
    };
    for (const Case& c : cases) {
        const DayTime t = dayTimeFromUnixSeconds(c.unixSeconds);
        EXPECT_EQ(formatDate(t) + " " + formatTimeMs(t), c.local) << std::fixed << c.unixSeconds;
    }
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

TEST(DayTime, TimesBeyondTheCalendarAreNoTime) {
    for (double seconds : {1e16, 1e21, -1e16, 253402300800.0, std::nan("")})
        EXPECT_EQ(dayTimeFromUnixSeconds(seconds), 0) << seconds;
    EXPECT_NE(dayTimeFromUnixSeconds(253402300799.0), 0);
}
