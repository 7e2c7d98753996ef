// The main cycle driven cycle by cycle, without a timer.
#include <QFile>
#include <stdexcept>

#include "CycleFixture.h"

namespace aerotrace::test {
namespace {

// The fixture starts with the port closed and the client inactive, so a test that steps with
// runCycles has to switch one of them on first. Tests that call a duty such as statistics() or
// regulationStep() directly need neither.
class MainCycleTest : public CycleFixture {};

// Records the rows the table duty hands out and whether the slot was still unaged then.
class ListRecorder : public AircraftListOutlet {
  public:
    explicit ListRecorder(Station& s) : station(s) {}
    // Clearing here means rows holds just the latest refresh, so a test can index into it without
    // counting earlier ones.
    void beginRefresh() override { rows.clear(); }
    // The stale mark is copied at the moment of the call. That makes the order of writing and
    // ageing visible: a mark set later in the same refresh does not show in this row.
    void writeRow(int slot) override { rows.push_back({slot, station.planes[slot].stale}); }
    Station& station;
    std::vector<std::pair<int, bool>> rows;
};

// With neither input on, Timer1Timer returns without counting. 2000 cycles would be enough for the
// table, clock and statistics duties (101, 51 and 1501 cycles) to come due, so a counter that ran
// while idle would show up here.
TEST_F(MainCycleTest, IdleCycleChangesNothing) {
    // A value above the resting value of 1, because the table duty would lower it if it ran.
    station->counters.heartbeatSeen = 3;
    runCycles(2000);
    const MainCycle& c = station->cycle;
    EXPECT_EQ(c.cyclesRun, 0);
    EXPECT_EQ(port.workoffCalls, 0);
    EXPECT_EQ(c.ticks.tableTick, 0);
    EXPECT_EQ(c.ticks.statTick, 0);
    EXPECT_EQ(c.ticks.clockTick, 0);
    EXPECT_EQ(station->counters.paintTick, 0);
    EXPECT_EQ(station->counters.heartbeatSeen, 3);
    EXPECT_TRUE(station->status.label8.empty());
    EXPECT_TRUE(station->status.timeLabel.empty());
}

TEST_F(MainCycleTest, EitherInputRunsTheCycle) {
    // The network client alone is enough to run a cycle, and that one cycle takes in the whole
    // waiting chunk.
    client.isActive = true;
    station->intake.netChunkArrived("*8D4840D6202CC371C32CE0576098;\r\n");
    runCycles(1);
    EXPECT_EQ(station->cycle.cyclesRun, 1);
    EXPECT_EQ(port.workoffCalls, 0);  // the port is closed: no serial intake step
    EXPECT_TRUE(station->intake.netIn.empty());
    port.open = true;
    runCycles(1);
    EXPECT_EQ(port.workoffCalls, 1);
}

// NewPlane hands out rising slots here, so the expected rows come back in the reverse order of
// creation: recent, silent, heard.
TEST_F(MainCycleTest, TableDutyRunsOnThe101stCycleAndAgesHighestSlotFirst) {
    ListRecorder list(*station);
    station->outlets.aircraftList = &list;
    port.open = true;
    const DayTime start = station->clock.now();
    const int heard = station->planes.NewPlane(0x4840D6);
    const int silent = station->planes.NewPlane(0x3C6444);
    const int recent = station->planes.NewPlane(0xA0B0C0);
    // The two ages lie on either side of the limit: 11 s of silence makes an aircraft stale, 10 s
    // does not.
    station->planes[silent].lastSeen = start - 11 * kOneSecond;
    // Any non-zero value will do; ageing must clear the stored position half so that it cannot be
    // paired with a much later one.
    station->planes[silent].cprLatEven = 1234;
    station->planes[recent].lastSeen = start - 10 * kOneSecond;

    // The duty comes when the counter passes 100, not when it reaches it: nothing after 100
    // cycles, everything on the 101st, and the counter is back at 0.
    runCycles(100);
    EXPECT_TRUE(station->status.label8.empty());
    EXPECT_TRUE(list.rows.empty());
    runCycles(1);
    EXPECT_EQ(station->status.label8, "Status: ");
    EXPECT_EQ(station->cycle.ticks.tableTick, 0);
    // Rows are written before ageing: the stale mark of a row is the one before this refresh.
    const std::vector<std::pair<int, bool>> expected = {
        {recent, false}, {silent, false}, {heard, false}};
    EXPECT_EQ(list.rows, expected);
    EXPECT_EQ(station->cycle.activePlanes, 2);  // 10 s silent still counts, 11 s does not
    EXPECT_TRUE(station->planes[silent].stale);
    EXPECT_EQ(station->planes[silent].cprLatEven, 0);

    runCycles(100);
    EXPECT_EQ(list.rows.size(), 3u);  // not yet refreshed again
    // The second refresh shows the mark that the first one set after it had written its rows.
    runCycles(1);
    EXPECT_EQ(list.rows[1], std::make_pair(silent, true));
}

// The list is refreshed for every table period while aircraft are there, and once more
// when the last has gone; an empty table shown empty is left alone.
TEST_F(MainCycleTest, EmptyTableIsNotRefreshedAgain) {
    struct RefreshCounter : AircraftListOutlet {
        int refreshes = 0;
        void beginRefresh() override { ++refreshes; }
    } list;
    station->outlets.aircraftList = &list;
    client.isActive = true;
    // Three table periods with no aircraft give one refresh, the one that shows the list empty.
    runCycles(101 * 3);
    EXPECT_EQ(list.refreshes, 1);

    const int slot = station->planes.NewPlane(0x3C6586);
    // With an aircraft present both periods refresh, 1 + 2 = 3.
    runCycles(101 * 2);
    EXPECT_EQ(list.refreshes, 3);
    station->planes[slot].lastSeen -= 400 * kOneSecond;  // dropped at the next refresh
    // Of these three periods the first still lists the aircraft and then drops it, the second
    // shows the list empty, and the third has nothing to do: 3 + 2 = 5.
    runCycles(101 * 3);
    EXPECT_EQ(list.refreshes, 5);
    EXPECT_FALSE(station->planes[slot].used);
}

// A report sets its counter to 3 and the table duty counts it down. The word is shown at the first
// refresh after the report and gone at the second if no new report came in between.
TEST_F(MainCycleTest, StatusWordsStayWhileReportsKeepComingAndGoOnePeriodAfter) {
    port.open = true;
    StationCounters& c = station->counters;
    c.heartbeatSeen = 3;
    c.timeTagSeen = 3;
    runCycles(101);
    EXPECT_EQ(station->status.label8, "Status: Heartbeat Time-TAG ");
    c.heartbeatSeen = 3;  // another heartbeat within the period; no more tagged frames
    runCycles(101);
    EXPECT_EQ(station->status.label8, "Status: Heartbeat ");
    runCycles(101);  // a period without heartbeat
    EXPECT_EQ(station->status.label8, "Status: ");
    // The countdown stops at 1 and not at 0: the time-tag counter went through three refreshes
    // from 3 and still ends at 1.
    EXPECT_EQ(c.heartbeatSeen, 1);
    EXPECT_EQ(c.timeTagSeen, 1);
}

// Three table periods take 2 each: 30 - 3 * 2 = 24.
TEST_F(MainCycleTest, TableDutyLowersTheSelectionHoldByTwo) {
    port.open = true;
    station->selection.selectionHold = 30;
    runCycles(101 * 3);
    EXPECT_EQ(station->selection.selectionHold, 24);
}

TEST_F(MainCycleTest, ClockAndRepaintDutiesRunEvery51Cycles) {
    class RepaintCounter : public MapOutlet {
      public:
        int repaints = 0;
        void zeichne(bool) override { ++repaints; }
    } map;
    station->outlets.map = &map;
    port.open = true;
    // Hour, minute and second are all below ten, so the label also shows that they are padded to
    // two digits.
    station->clock.set(makeDayTime(2025, 7, 29, 9, 5, 7));
    runCycles(50);
    EXPECT_EQ(map.repaints, 0);
    EXPECT_TRUE(station->status.timeLabel.empty());
    runCycles(1);
    EXPECT_EQ(map.repaints, 1);
    EXPECT_EQ(station->status.timeLabel, "Time: 09:05:07");
    EXPECT_EQ(station->status.statusPanel4, "Time: 09:05:07");
    // The counters start again from 0 after a duty, so the second repaint needs a full 51 cycles
    // more.
    runCycles(51);
    EXPECT_EQ(map.repaints, 2);
}

// The check of the flights and the check of the aircraft have tick counters of their own but fall
// due on the same cycle. The text returned by the second goes to panel 5 unchanged.
TEST_F(MainCycleTest, WatchListChecksEvery251CyclesFillPanel5) {
    class WatchStub : public WatchListOutlet {
      public:
        int flightChecks = 0;
        void WatchlistCheckAllflights() override { ++flightChecks; }
        std::string WatchlistCheckAllPlane() override { return "Watchlist: 4840D6"; }
    } watch;
    station->outlets.watchList = &watch;
    port.open = true;
    runCycles(250);
    EXPECT_EQ(watch.flightChecks, 0);
    EXPECT_TRUE(station->status.statusPanel5.empty());
    runCycles(1);
    EXPECT_EQ(watch.flightChecks, 1);
    EXPECT_EQ(station->status.statusPanel5, "Watchlist: 4840D6");
}

TEST_F(MainCycleTest, WatchedFlightIsFoundAnnouncedAndLoggedOnArrivalOnce) {
    class BeepCounter : public WatchListWindowOutlet {
      public:
        int beeps = 0;
        void beep() override { ++beeps; }
    } window;
    // The station's real watch list is plugged in here instead of a stub, so the test covers the
    // path from the cycle through the match to the panel, the beep and the log file.
    station->outlets.watchList = &station->watchList;
    station->outlets.watchListWindow = &window;
    // An unwatched aircraft goes in first, so the match has to be found by its ident and not by
    // being the first in the table.
    station->planes.NewPlane(0x111111);
    const int slot = station->planes.NewPlane(0x3C6586);
    station->planes[slot].ident = "DLH400  ";
    WatchEntry& entry = station->watchList.entries[0];
    entry.ident = "DLH400  ";
    entry.info = true;
    port.open = true;

    // The first check finds the flight by ident and fills in the address, which the entry did not
    // have before.
    runCycles(251);
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(entry.address, 0x3C6586u);
    EXPECT_EQ(station->status.statusPanel5, "Watch=Table: 1=1  ");
    // The second check finds the same flight still there: it beeps again because info is set, but
    // logs a presence line and not a second arrival.
    runCycles(251);
    EXPECT_EQ(window.beeps, 2);  // a flight with info set beeps while it is heard

    QFile log(QString::fromStdString(station->watchList.logPath()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);  // heading, columns, arrival, presence, and the last line end
    EXPECT_TRUE(lines[2].startsWith(">>     1  12:00:00  3C6586  DLH400 ")) << lines[2].data();
    EXPECT_TRUE(lines[3].startsWith("--     1  12:00:")) << lines[3].data();
}

// The exception must be caught around the single step. If it left Timer1Timer, runCycles would end
// on the first cycle and the table duty on the 101st would not be reached.
TEST_F(MainCycleTest, AFailingStepIsLoggedAndTheCycleGoesOn) {
    station->options.errorLogEnabled = true;
    station->logs.StartErrorLog();
    port.open = true;
    port.onWorkoff = [] { throw std::runtime_error("port gone"); };
    runCycles(101);
    EXPECT_EQ(station->status.label8, "Status: ");  // later duties still ran
    const std::string path = station->logs.errorPath();
    // The log is stopped before the file is read, so the count is taken from a finished file.
    station->logs.StopErrorLog();
    QFile log(QString::fromStdString(path));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // One entry per cycle, carrying the name of the step that failed: a repeated failure is
    // neither merged nor does it switch the step off.
    EXPECT_EQ(text.count(" : Workoff\r\n"), 101);
}

// --- statistics ---------------------------------------------------------------------

TEST_F(MainCycleTest, StatisticsRunOnThe1501stCycle) {
    port.open = true;
    // 800 frames in 24 s make 800 * 60 / 24 = 2000 frames a minute, the rate expected below.
    station->cycle.lastStatTime = station->clock.now() - 24 * kOneSecond;
    station->counters.frameCount = 800;
    station->decoder.interrogatorCounts[20] = 7;
    runCycles(1500);
    EXPECT_EQ(station->cycle.frameRateCount, 0);
    EXPECT_EQ(station->decoder.topInterrogators, kFirstTopInterrogators);
    runCycles(1);
    EXPECT_EQ(station->cycle.frameRateCount, 1);
    // Code 20 is the one given a count, so it moves to the front and 0 to 3 follow behind it.
    EXPECT_EQ(station->decoder.topInterrogators, (TopInterrogators{20, 0, 1, 2, 3}));
    EXPECT_EQ(station->cycle.frameRateHistory[0].rate, 2000);
    EXPECT_EQ(station->status.label5, "Framerate:  2000 Frames/min");
    EXPECT_EQ(station->status.statusPanel3, station->status.label5);
    EXPECT_EQ(station->counters.frameCount, 0);
    // The frame count and the start time are renewed together. If one of them were kept, the next
    // rate would set frames of one period against the length of another.
    EXPECT_EQ(station->cycle.lastStatTime, station->clock.now());
}

TEST_F(MainCycleTest, HighRateSwitchesTheRawListingOff) {
    station->options.rawListing = true;
    // Set by hand and followed by a direct call of statistics(): running up to the 1501st cycle
    // would pass through the table duty, which counts the active aircraft anew.
    station->cycle.activePlanes = 3;
    // Times are in days and a day has 1440 minutes, so this is 0.4 minutes ago: 9000 / 0.4 = 22500
    // frames a minute, and 22500 / 3 = 7500 for each aircraft.
    station->cycle.lastStatTime = station->clock.now() - 0.4 / 1440.0;
    station->counters.frameCount = 9000;
    station->cycle.statistics();
    EXPECT_EQ(station->cycle.frameRateHistory[0].rate, 22500);
    EXPECT_EQ(station->cycle.frameRateHistory[0].perAircraft, 7500);
    EXPECT_EQ(station->status.label5, "Framerate:  22500 Frames/min (7500)");
    EXPECT_FALSE(station->options.rawListing);
    const std::vector<std::string> expected = {"--RAW-data listing disabled",
                                               "--click to see frames RAW data"};
    EXPECT_EQ(station->memo1.lines(), expected);
}

// Exactly 10000 frames a minute is still allowed; the listing goes off above that.
TEST_F(MainCycleTest, RateAtTheLimitKeepsTheListing) {
    station->options.rawListing = true;
    station->cycle.lastStatTime = station->clock.now() - 1.0 / 1440.0;
    station->counters.frameCount = 10000;
    station->cycle.statistics();
    EXPECT_TRUE(station->options.rawListing);
    // No aircraft is active, so the share per aircraft is stored as 0 instead of dividing by zero.
    EXPECT_EQ(station->cycle.frameRateHistory[0].perAircraft, 0);
}

TEST_F(MainCycleTest, PeriodWithoutLengthGivesRateZero) {
    station->counters.frameCount = 500;
    station->cycle.statistics();  // lastStatTime is now: the clock stood still
    EXPECT_EQ(station->cycle.frameRateHistory[0].rate, 0);
    EXPECT_EQ(station->status.label5, "Framerate:  0 Frames/min");
}

// The percentage is rounded up to the next ten, so 50 failures against 1000 frames still show 100
// % and 150 show 90 %. Without frames there is nothing to judge and the label keeps its old text.
TEST_F(MainCycleTest, DataQualityRoundsUpToTens) {
    struct Case {
        int64_t frames, failures;
        const char* shown;
    };
    const Case cases[] = {
        {1000, 0, "Data-Quality: 100 %"},
        {1000, 50, "Data-Quality: 100 %"},
        {1000, 150, "Data-Quality: 90 %"},
        {1000, 250, "Data-Quality: 80 %"},
        {0, 0, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        station->status.label1 = "unchanged";
        // Set anew in every round, because statistics() puts both counters back to 0.
        station->counters.frameCount = c.frames;
        station->counters.crcFailCount = c.failures;
        station->cycle.statistics();
        EXPECT_EQ(station->status.label1, c.shown);
        EXPECT_EQ(station->counters.crcFailCount, 0);
    }
}

TEST_F(MainCycleTest, HistoryIsCompressedAtIndex1000) {
    MainCycle& c = station->cycle;
    // Negative marks cannot be confused with a measured rate and tell which index a value came
    // from.
    for (int i = 0; i < 1000; ++i) c.frameRateHistory[std::size_t(i)].rate = -i;  // marks
    c.frameRateCount = 1000;
    station->cycle.lastStatTime = station->clock.now() - 1.0 / 1440.0;
    station->counters.frameCount = 4321;
    c.statistics();  // writes index 1000, then compresses
    // Compression keeps every second sample, moving index 2k to k: 250 now holds the mark of 500,
    // and the 1001 samples 0 to 1000 become 501.
    EXPECT_EQ(c.frameRateCount, 501);
    EXPECT_EQ(c.frameRateHistory[0].rate, 0);
    EXPECT_EQ(c.frameRateHistory[1].rate, -2);
    EXPECT_EQ(c.frameRateHistory[250].rate, -500);
    EXPECT_EQ(c.frameRateHistory[499].rate, -998);
    EXPECT_EQ(c.frameRateHistory[500].rate, 4321);  // the new sample, once index 1000
    EXPECT_TRUE(station->memo1.contains("Compress Frameraten"));
    c.statistics();
    EXPECT_EQ(c.frameRateCount, 502);  // the next one went to 501
}

// Which offset is stored depends on the decoder: 0 for Beast even though the link reports 120, the
// link's own value for Kestrel, and the regulation's base once that is on. The base is taken and
// not the probe, which swings around it.
TEST_F(MainCycleTest, SampleCarriesTheOffsetInForce) {
    link.offset = 120;
    link.mode = 3;
    station->cycle.agc.agcBase = 95;
    struct Case {
        DecoderType type;
        bool regulation;
        int offset;
    };
    const Case cases[] = {{DecoderType::Beast, false, 0},
                          {DecoderType::Kestrel, false, 120},
                          {DecoderType::Kestrel, true, 95}};
    for (const Case& c : cases) {
        station->options.decoderType = c.type;
        station->options.autoRegulation = c.regulation;
        // Puts the next sample back at index 0, where the checks look.
        station->cycle.frameRateCount = 0;
        station->cycle.statistics();
        EXPECT_EQ(station->cycle.frameRateHistory[0].urefOffset, c.offset);
        EXPECT_EQ(station->cycle.frameRateHistory[0].decoderMode, 3);
    }
}

// The limit is exceeded at 20001 lines, not at 20000, and each list is judged by its own length:
// clearing the second leaves the first as it was.
TEST_F(MainCycleTest, ListsAreClearedPast20000Lines) {
    for (int i = 0; i < 20000; ++i) station->memo1.add("x");
    for (int i = 0; i < 20001; ++i) station->memo2.add("y");
    int cleared = 0;
    station->memo2.setClearListener([&] { ++cleared; });
    station->cycle.statistics();
    EXPECT_EQ(station->memo1.count(), 20000u);
    EXPECT_EQ(station->memo2.count(), 0u);
    EXPECT_EQ(cleared, 1);
}

// --- the list switch, the regulation and the default-server limit ---------------------

TEST_F(MainCycleTest, TwoClicksOnTheRawListAddThreeLines) {
    // Switching on adds one line and switching off adds two, the same two that a high frame rate
    // leaves behind.
    station->cycle.Memo1Click();
    EXPECT_TRUE(station->options.rawListing);
    station->cycle.Memo1Click();
    EXPECT_FALSE(station->options.rawListing);
    const std::vector<std::string> expected = {"++RAW-data listing enabled",
                                               "--RAW-data listing disabled",
                                               "--click to see frames RAW data"};
    EXPECT_EQ(station->memo1.lines(), expected);
}

TEST_F(MainCycleTest, RegulationProbesAroundTheBaseEvery126Cycles) {
    port.open = true;
    station->options.autoRegulation = true;
    // Starting sends nothing to the decoder by itself; the first offset goes out with step 1, a
    // full 126 cycles later.
    station->cycle.startRegulation(100);
    StationCounters& counters = station->counters;
    runCycles(125);
    EXPECT_TRUE(link.sentOffsets.empty());
    runCycles(1);  // step 1: the higher probe
    EXPECT_EQ(link.sentOffsets, std::vector<int>{105});
    // These frames arrived while the offset was changing and belong to neither setting, so step 2
    // must throw them away before the count begins.
    counters.agcFrameCount = 999;  // frames of the change itself
    runCycles(126);                // step 2: the count starts
    EXPECT_EQ(counters.agcFrameCount, 0);
    counters.agcFrameCount = 70;
    // The order inside this step matters: the frames are credited to the higher offset before the
    // probe goes from 100 + 5 to 100 - 5.
    runCycles(126);  // step 3: taken as frames at the higher offset; the lower probe
    EXPECT_EQ(station->cycle.agc.agcUpFrames, 70);
    EXPECT_EQ(link.sentOffsets, (std::vector<int>{105, 95}));
    counters.agcFrameCount = 999;
    runCycles(126);  // step 4
    EXPECT_EQ(counters.agcFrameCount, 0);
    counters.agcFrameCount = 60;
    runCycles(126);  // step 5: frames at the lower offset
    EXPECT_EQ(station->cycle.agc.agcDownFrames, 60);
    // The upper count has to survive the lower probe, since step 26 compares the two.
    EXPECT_EQ(station->cycle.agc.agcUpFrames, 70);
}

// Six regulation periods pass without a step, and the counter stays at 0, so switching the
// regulation on later begins with a full period.
TEST_F(MainCycleTest, RegulationIsIdleWhileSwitchedOff) {
    port.open = true;
    runCycles(126 * 6);
    EXPECT_TRUE(link.sentOffsets.empty());
    EXPECT_EQ(station->cycle.ticks.agcTick, 0);
}

// The ratio is 100 * up / down, for example 400 against 350 gives 114. Outside the band the base
// moves by 5, and the next higher probe, base + 5, goes out in the same step. A move that would
// pass a limit is left out altogether: from 3 the base stays at 3 and does not go to 0.
TEST_F(MainCycleTest, RegulationEvaluatesAtStep26) {
    struct Case {
        int base;
        int64_t up, down;
        int newBase;
        int sent;
    };
    const Case cases[] = {
        {100, 400, 350, 105, 110},  // ratio 114: more frames at the higher offset
        {100, 350, 400, 95, 100},   // ratio 88
        {100, 400, 290, 100, 105},  // too few frames below: nothing moves
        {100, 420, 400, 100, 105},  // ratio 105: inside the band
        {249, 400, 350, 249, 254},  // the base stays below the highest offset
        {252, 400, 350, 252, 254},  // a probe never reaches 255, the link's "resend"
        {3, 350, 400, 3, 8},        // the base never goes below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base * 1000 + c.down);
        link.sentOffsets.clear();
        AgcRegulation& agc = station->cycle.agc;
        station->cycle.startRegulation(c.base);
        // The next step is then the 26th, which spares the test the 25 before it.
        agc.agcPhase = 25;
        agc.agcUpFrames = c.up;
        agc.agcDownFrames = c.down;
        station->cycle.regulationStep();
        EXPECT_EQ(agc.agcBase, c.newBase);
        // The ratio goes back to the neutral 100 and the counts to 0, so the next round starts
        // without a trace of this one.
        EXPECT_EQ(agc.agcRatio, 100);
        EXPECT_EQ(agc.agcPhase, 0);
        EXPECT_EQ(agc.agcUpFrames, 0);
        EXPECT_EQ(agc.agcDownFrames, 0);
        EXPECT_EQ(link.sentOffsets, std::vector<int>{c.sent});
    }
}

TEST_F(MainCycleTest, LowerProbeOfAnOffsetNearZeroStaysAtZero) {
    station->cycle.startRegulation(0);
    // From phase 2 the next step is the lower probe; 0 - 5 would be negative and is held at 0.
    station->cycle.agc.agcPhase = 2;
    station->cycle.regulationStep();  // step 3 sends the lower probe
    EXPECT_EQ(link.sentOffsets, std::vector<int>{0});
}

// The limit applies to the default host alone; with another host twice the number of cycles passes
// without a stop.
TEST_F(MainCycleTest, DefaultStationIsLeftAfter6001CyclesOthersNever) {
    client.isActive = true;
    client.defaultHost = false;
    runCycles(6001 * 2);
    EXPECT_EQ(client.startStops, 0);

    // Starts the count afresh, so the 6000 and 6001 below are exact whatever the first part left
    // in it.
    station->cycle.ticks.demoTick = 0;
    client.defaultHost = true;
    runCycles(6000);
    EXPECT_EQ(client.startStops, 0);
    runCycles(1);
    EXPECT_EQ(client.startStops, 1);
    // The stub turns inactive when it is toggled, and as the port is closed too, later cycles
    // would be idle.
    EXPECT_FALSE(client.isActive);
}

}  // namespace
}  // namespace aerotrace::test
