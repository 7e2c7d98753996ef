#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "intake/CycleTimer.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ScopedCoreApplication.h"

using namespace aerotrace;
using aerotrace::testsupport::runEventsFor;
using aerotrace::testsupport::waitFor;

namespace {

// The timer needs an event loop, which the other cases of this program do not.
class CycleTimerTest : public ::testing::Test {
  protected:
    void SetUp() override { app_ = std::make_unique<testsupport::ScopedCoreApplication>(); }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<testsupport::ScopedCoreApplication> app_;
};

}  // namespace

TEST_F(CycleTimerTest, TicksEveryIntervalAndNeverSooner) {
    int ticks = 0;
    CycleTimer timer([&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    timer.start(5);
    ASSERT_TRUE(waitFor([&] { return ticks >= 10; }));
    EXPECT_GE(clock.elapsed(), 50);  // the first tick comes one interval after the start
    EXPECT_TRUE(timer.isActive());
}

// Ticks that fell due while the program was busy elsewhere are taken as one, and once the
// timer is stopped none of them comes back: not even at the next start.
TEST_F(CycleTimerTest, StoppedTimerLeavesNoTickBehind) {
    int ticks = 0;
    CycleTimer timer([&] { ++ticks; });
    timer.start(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // several ticks fall due
    QCoreApplication::processEvents();                           // one pass, no waiting
    EXPECT_EQ(ticks, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // due again, not yet taken
    timer.stop();
    runEventsFor(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.isActive());

    timer.start(10'000);
    runEventsFor(30);
    EXPECT_EQ(ticks, 1);
}

TEST_F(CycleTimerTest, RestartTakesTheNewInterval) {
    int ticks = 0;
    CycleTimer timer([&] { ++ticks; });
    timer.start(10'000);
    timer.start(3);
    EXPECT_TRUE(waitFor([&] { return ticks >= 3; }, 5000));
}

// A replay at full speed: a pass on every turn of the event loop.
TEST_F(CycleTimerTest, IntervalZeroRunsBackToBack) {
    int ticks = 0;
    CycleTimer timer([&] { ++ticks; });
    timer.start(0);
    EXPECT_TRUE(waitFor([&] { return ticks >= 200; }, 5000));
    timer.stop();
    const int stoppedAt = ticks;
    runEventsFor(20);
    EXPECT_EQ(ticks, stoppedAt);
}

// A rest leaves out the ticks up to the one asked for and counts them in it; a wake brings
// the next tick back on the grid at once. A tick taken an interval late counts one more, so
// the interval is long enough for a loaded machine to take each tick in time.
TEST_F(CycleTimerTest, RestLeavesTicksOutAndAWakeEndsIt) {
    std::vector<int64_t> counted;
    QElapsedTimer clock;
    std::unique_ptr<CycleTimer> timer;
    timer = std::make_unique<CycleTimer>([&] {
        counted.push_back(timer->intervalsCounted());
        if (counted.size() == 1) timer->rest(8);
    });
    timer->start(25);
    ASSERT_TRUE(waitFor([&] { return counted.size() == 1; }));
    clock.start();
    ASSERT_TRUE(waitFor([&] { return counted.size() == 2; }));
    EXPECT_GE(clock.elapsed(), 170);  // 7 intervals
    EXPECT_EQ(counted[1], 8);
    ASSERT_TRUE(waitFor([&] { return counted.size() == 3; }));
    EXPECT_EQ(counted[2], 1);  // and on with every interval

    timer->rest(10'000);
    EXPECT_TRUE(timer->resting());
    runEventsFor(20);
    const std::size_t atWake = counted.size();
    timer->wake();
    ASSERT_TRUE(waitFor([&] { return counted.size() > atWake; }, 1000));
    EXPECT_GE(counted[atWake], 1);
    EXPECT_LT(counted[atWake], 100);
    EXPECT_FALSE(timer->resting());
}
