#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "station/Clock.h"

using namespace aerotrace;

namespace {
void waitAMoment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}
}  // namespace

// The main cycle holds the clock: every reading within one pass is the same time, and the
// clock moves on once the pass is over.
TEST(Clock, HeldWallClockGivesOneTimeUntilReleased) {
    Clock clock;
    DayTime held = 0;
    {
        const ClockHold hold(clock);
        held = clock.now();
        waitAMoment();
        EXPECT_EQ(clock.now(), held);
    }
    waitAMoment();
    EXPECT_GT(clock.now(), held);
}

TEST(Clock, SetTimeWinsOverAHold) {
    Clock clock;
    clock.set(45000.5);
    const ClockHold hold(clock);
    clock.advanceSeconds(1);
    EXPECT_DOUBLE_EQ(clock.now(), 45000.5 + kOneSecond);
}
