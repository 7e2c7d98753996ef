// The main cycle at rest: with nothing arriving it leaves out the cycles that would only
// count, and the duties still come at their cycle counts.
#include <algorithm>
#include <memory>

#include "CycleFixture.h"
#include "intake/MainCycle.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ScopedCoreApplication.h"

namespace aerotrace::test {
namespace {

using testsupport::runEventsFor;
using testsupport::waitFor;

class CycleRestTest : public CycleFixture {
  protected:
    void SetUp() override {
        app_ = std::make_unique<testsupport::ScopedCoreApplication>();
        CycleFixture::SetUp();
        client.isActive = true;
    }
    void TearDown() override {
        station->cycle.enableTimer1(false);
        station.reset();
        app_.reset();
    }

    struct Counts {
        CycleTicks ticks;
        int paintTick;
        bool operator==(const Counts& o) const {
            const CycleTicks &a = ticks, &b = o.ticks;
            return a.tableTick == b.tableTick && a.clockTick == b.clockTick &&
                   a.watchFlightsTick == b.watchFlightsTick &&
                   a.watchPlaneTick == b.watchPlaneTick && a.statTick == b.statTick &&
                   a.agcTick == b.agcTick && a.demoTick == b.demoTick && paintTick == o.paintTick;
        }
    };
    Counts counts() const { return {station->cycle.ticks, station->counters.paintTick}; }

  private:
    std::unique_ptr<testsupport::ScopedCoreApplication> app_;
};

}  // namespace

// Jumping from one due duty to the next gives the counters (and so the duties run) of the
// cycles taken one by one, regulation included.
TEST_F(CycleRestTest, LeavingOutTheCyclesUntilADutyIsDueSkipsNoDuty) {
    station->options.autoRegulation = true;
    constexpr int kCycles = 3200;
    std::vector<Counts> oneByOne;
    for (int i = 0; i < kCycles; ++i) {
        station->cycle.Timer1Timer();
        oneByOne.push_back(counts());
    }
    const std::vector<int> offsets = link.sentOffsets;

    CycleFixture::SetUp();  // a new station
    link.sentOffsets.clear();
    station->options.autoRegulation = true;
    int done = 0, jumps = 0;
    while (done < kCycles) {
        const int64_t due = std::min<int64_t>(station->cycle.cyclesUntilDue(), kCycles - done);
        ASSERT_GE(due, 1);
        station->cycle.runCycle(due);
        done += int(due);
        ++jumps;
        ASSERT_TRUE(counts() == oneByOne[std::size_t(done - 1)]) << "after cycle " << done;
    }
    EXPECT_LT(jumps, kCycles / 20);
    EXPECT_EQ(link.sentOffsets, offsets);
}

TEST_F(CycleRestTest, SilentFeedRestsUntilADutyOrBytesArrive) {
    client.wakes = true;
    MainCycle& cycle = station->cycle;
    cycle.enableTimer1(true);
    ASSERT_TRUE(waitFor([&] { return cycle.cyclesRun >= 1; }, 2000));
    // The next duties (clock and repaint) are due 51 cycles, about 0.8 s, after the start.
    runEventsFor(300);
    EXPECT_LE(cycle.cyclesRun, 2);
    EXPECT_TRUE(cycle.resting());
    ASSERT_FALSE(client.wakeRequests.empty());
    EXPECT_TRUE(client.wakeRequests.back());

    // Bytes: the cycle is back on the next tick and reads them; the client stops waking it.
    station->intake.netChunkArrived("*8D4840D6202CC371C32CE0576098;\r\n");
    const int64_t before = cycle.cyclesRun;
    const int ticksBefore = cycle.ticks.statTick;  // counts every cycle, left out or not
    const int64_t due = cycle.cyclesUntilDue();
    cycle.inputArrived();
    ASSERT_TRUE(waitFor([&] { return cycle.cyclesRun > before; }, 5000));
    // Woken, not brought by the duty (a loaded machine may take a few cycles to wake it).
    EXPECT_LT(cycle.ticks.statTick - ticksBefore, due);
    EXPECT_TRUE(station->intake.netIn.empty());
    EXPECT_EQ(station->counters.frameCount, 1);
    // The left-out cycles count: the clock duty is not late.
    ASSERT_TRUE(waitFor([&] { return !station->status.timeLabel.empty(); }, 2000));
}

TEST_F(CycleRestTest, ASourceThatCannotWakeTheCycleKeepsItsPeriod) {
    client.wakes = false;
    MainCycle& cycle = station->cycle;
    cycle.enableTimer1(true);
    // Ten cycles come in a fifth of a second; resting, they would take ten duties, 8 s.
    EXPECT_TRUE(waitFor([&] { return cycle.cyclesRun >= 10; }, 4000));
    EXPECT_FALSE(cycle.resting());
}

}  // namespace aerotrace::test
