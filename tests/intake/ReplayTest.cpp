// Reading the replay form and feeding a recording through the cycle as a decoder would.
#include <QFile>
#include <cmath>

#include "CycleFixture.h"
#include "intake/Replay.h"

namespace aerotrace::test {
namespace {

// Each row gives the raw line, whether a time is found, its value and the chunk left over. A line
// whose start is no time keeps everything but its line end as chunk, so a plain frame line passes
// through whole.
TEST(SplitReplayLine, TimeAndChunk) {
    struct Case {
        const char* line;
        bool hasTime;
        double seconds;
        const char* chunk;
    };
    const Case cases[] = {
        {"1446332400.125 *8D4840D6202CC371C32CE0576098;", true, 1446332400.125,
         "*8D4840D6202CC371C32CE0576098;"},
        {"1753827785.8086092 *8DADA5265851E6616376C2EB4463;\r\n", true, 1753827785.8086092,
         "*8DADA5265851E6616376C2EB4463;"},
        {"1446332400 *5D4840D6A7B2E1;\n", true, 1446332400.0, "*5D4840D6A7B2E1;"},
        {"1446332400. @0012345678AB8D4840D6202CC371C32CE0576098;", true, 1446332400.0,
         "@0012345678AB8D4840D6202CC371C32CE0576098;"},
        {"*8D4840D6202CC371C32CE0576098;\r\n", false, 0, "*8D4840D6202CC371C32CE0576098;"},
        // Exactly one blank separates the time; whatever follows is the chunk.
        {"12.5  *ABCD;", true, 12.5, " *ABCD;"},
        {"12.5 ", true, 12.5, ""},
        // Not a time: no digits before the point, an exponent, no blank, a sign.
        {".5 *ABCD;", false, 0, ".5 *ABCD;"},
        {"1e9 *ABCD;", false, 0, "1e9 *ABCD;"},
        {"1446332400.125*ABCD;", false, 0, "1446332400.125*ABCD;"},
        {"1446332400", false, 0, "1446332400"},
        {"-5 *ABCD;", false, 0, "-5 *ABCD;"},
        {"\r\n", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ReplayLine line = splitReplayLine(c.line);
        EXPECT_EQ(line.hasTime, c.hasTime);
        // A line without a time must also leave unixSeconds at 0, since the table holds 0 in those
        // rows.
        EXPECT_DOUBLE_EQ(line.unixSeconds, c.seconds);
        EXPECT_EQ(line.chunk, c.chunk);
    }
}

// Unlike a prefix that is no time at all, an oversized one is still cut off: the chunk starts at
// the frame and timeOutOfRange tells the two apart. 253402300800 is the first second of the year
// 10000, so it marks the smallest refused value.
TEST(SplitReplayLine, TimeBeyondTheCalendarIsNoTimeAndTheFrameStays) {
    for (const char* line : {"1000000000000000000000 *8D4840D6202CC371C32CE0576098;",
                             "10000000000000000.5 *8D4840D6202CC371C32CE0576098;",
                             "253402300800 *8D4840D6202CC371C32CE0576098;"}) {
        SCOPED_TRACE(line);
        const ReplayLine split = splitReplayLine(line);
        EXPECT_FALSE(split.hasTime);
        EXPECT_TRUE(split.timeOutOfRange);
        EXPECT_TRUE(split.chunk.starts_with("*8D4840D6202CC371C32CE0576098;"));
    }
    // Far more digits than a double holds, yet a time of 2015.
    const ReplayLine precise = splitReplayLine("1446332400.1250000000000000000001 *AB;");
    EXPECT_TRUE(precise.hasTime);
    EXPECT_DOUBLE_EQ(precise.unixSeconds, 1446332400.125);
}

class ReplayTest : public CycleFixture {
  protected:
    // Writes the bytes as they are, NULs included, under the fixture's home directory and replaces
    // a file of the same name. The QFile closes on return, so the recording is complete before a
    // test opens it.
    std::string writeRecording(const std::string& name, const QByteArray& text) {
        const std::string path = home.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Cycles until the replay has fed and cut everything; bounded.
    int runToEnd(const Replay& replay, int limit = 100000) {
        // Returns the number of cycles run. At the limit it returns without having finished, so a
        // caller has to check finished() or the count itself.
        int n = 0;
        while (!replay.finished() && n < limit) {
            station->cycle.Timer1Timer();
            ++n;
        }
        return n;
    }

    const std::string shortFlights = std::string(AEROTRACE_TRAFFIC_DIR) + "/short_flights.rec";
};

TEST_F(ReplayTest, RecordingIsFedFrameByFrameWithTheClockFollowingIt) {
    Replay r(*station);
    station->cycle.serialSource = &r;
    // Speed 0 skips silent stretches instead of waiting through them; the last argument switches
    // looping off.
    ASSERT_TRUE(r.open(shortFlights, 0, false));
    EXPECT_TRUE(r.portOpen());
    // Times are in days, so 1e-9 allows about 0.09 ms.
    EXPECT_NEAR(r.firstTime(), dayTimeFromUnixSeconds(1753827785.8086092), 1e-9);

    DayTime previous = 0;
    int cycles = 0;
    while (!r.finished() && cycles < 100000) {
        station->cycle.Timer1Timer();
        const DayTime now = station->clock.now();
        // Checked after every cycle, because a single step back would be hidden by a correct time
        // at the end.
        ASSERT_GE(now, previous);
        previous = now;
        ++cycles;
    }
    ASSERT_TRUE(r.finished());
    // The recording holds one frame per line, so lines fed and frames cut must both come to 486.
    EXPECT_EQ(r.linesFed(), 486);
    // Every frame was cut, the last one too, and none was lost in the ring.
    EXPECT_EQ(station->counters.localFrameCount, 486);
    EXPECT_TRUE(station->intake.serialRx.text.empty());
    EXPECT_TRUE(station->ring.empty());
    // 60.6 s of recording in 16 ms steps, silent stretches skipped.
    EXPECT_LT(cycles, 60.6 / 0.016 + 10);
    // The lower bound catches a replay that pushes the whole recording through in a few cycles,
    // with the clock jumping instead of following.
    EXPECT_GT(cycles, 100);
    const DayTime last = dayTimeFromUnixSeconds(1753827846.4);
    EXPECT_NEAR((station->clock.now() - last) * kSecondsPerDay, 0, 0.5);
}

TEST_F(ReplayTest, PaceFollowsTheRecordingTimesTheSpeed) {
    // At speed 1 cycle n stands at 1000 + (n - 1) × 0.016 s. The second line is 0.5 s on, which is
    // 31.25 steps, so it falls due after 32 steps, in cycle 33. The third needs 625.25 steps and
    // comes in cycle 627. At speed 2 the steps are 0.032 s: 15.6 and 312.6 of them, giving cycles
    // 17 and 314.
    const std::string path = writeRecording("pace.rec",
                                            "1000.0 *8D4840D6202CC371C32CE0576098;\r\n"
                                            "1000.5 *8D4840D6202CC371C32CE0576098;\r\n"
                                            "1010.004 *8D4840D6202CC371C32CE0576098;\r\n");
    struct Case {
        double speed;
        int secondLineCycle;  // the cycle in which the second line is fed
        int thirdLineCycle;
    };
    // Speed 1: 16 ms of the recording per cycle; speed 2: 32 ms; speed 0: silence skipped.
    const Case cases[] = {{1.0, 33, 627}, {2.0, 17, 314}, {0.0, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // A new station for each speed, so that clock and frame counter start afresh and
        // localFrameCount can be compared with 3.
        Station s(256, home.path().toStdString() + "/");
        Replay r(s);
        s.cycle.serialSource = &r;
        ASSERT_TRUE(r.open(path, c.speed, false));
        // Cycles count from 1, which leaves 0 to mean not fed yet.
        int secondAt = 0, thirdAt = 0;
        for (int cycle = 1; cycle <= 1000 && !r.finished(); ++cycle) {
            s.cycle.Timer1Timer();
            if (!secondAt && r.linesFed() >= 2) secondAt = cycle;
            if (!thirdAt && r.linesFed() >= 3) thirdAt = cycle;
            if (cycle == 1) {
                EXPECT_EQ(r.linesFed(), 1);
                EXPECT_NEAR(s.clock.now(), dayTimeFromUnixSeconds(1000.0), 1e-9);
            }
        }
        EXPECT_EQ(secondAt, c.secondLineCycle);
        EXPECT_EQ(thirdAt, c.thirdLineCycle);
        // The clock ends on the last line's own time, not on the end of the step that reached it:
        // 626 steps of 16 ms would give 1010.016, 12 ms too late for this tolerance.
        EXPECT_NEAR((s.clock.now() - dayTimeFromUnixSeconds(1010.004)) * kSecondsPerDay, 0, 1e-3);
        EXPECT_EQ(s.counters.localFrameCount, 3);
    }
}

TEST_F(ReplayTest, EveryFrameTakesTheTimeOfItsOwnLine) {
    // An even/odd position pair pairs only within 10 s: by the times of its own lines, not
    // by that of the line after it.
    struct Case {
        const char* name;
        const char* oddAt;
        const char* nextAt;
        bool position;
    };
    // Were each frame stamped with the time of the line after it, both results would flip: the
    // first pair would lie 60 s apart (1002 and 1062) and give no position, the second 1 s apart
    // (1011 and 1012) and give a false one.
    const Case cases[] = {{"2sApartThenAMinuteQuiet", "1002.0", "1062.0", true},
                          {"11sApartThenBusy", "1011.0", "1012.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeRecording(
            std::string(c.name) + ".rec", QByteArray("1000.0 *8D40621D58C382D690C8AC2863A7;\r\n") +
                                              c.oddAt + " *8D40621D58C386435CC412692AD6;\r\n" +
                                              c.nextAt + " *8D4840D6202CC371C32CE0576098;\r\n");
        Station s(256, home.path().toStdString() + "/");
        Replay r(s);
        s.cycle.serialSource = &r;
        ASSERT_TRUE(r.open(path, 0, false));
        for (int cycle = 0; cycle < 100 && !r.finished(); ++cycle) s.cycle.Timer1Timer();
        ASSERT_TRUE(r.finished());
        const int slot = s.planes.FindPlane(0x40621D);
        // Checked before the slot is used as an index; the address must have been entered in the
        // table.
        ASSERT_LT(slot, s.planes.capacity());
        // A lastPositionTime of 0 stands for an aircraft that has no position yet.
        EXPECT_EQ(s.planes[slot].lastPositionTime != 0, c.position);
        if (c.position) {
            // The pair gives this latitude when the odd frame is the newer one, so the order of
            // the two matters as well.
            EXPECT_NEAR(s.planes[slot].latitude, 52.2658, 0.001);
        }
    }
}

// With two lines per pass, the seventh line fed is the first of the fourth pass, and passes() then
// reads 3 because it counts completed passes.
TEST_F(ReplayTest, LoopedRecordingMovesEachPassForward) {
    const std::string path = writeRecording("loop.rec",
                                            "2000.0 *8D4840D6202CC371C32CE0576098;\n"
                                            "2004.0 *8D4840D6202CC371C32CE0576098;\n");
    Replay r(*station);
    station->cycle.serialSource = &r;
    ASSERT_TRUE(r.open(path, 0, true));
    DayTime previous = 0;
    for (int cycle = 0; cycle < 20 && r.linesFed() < 7; ++cycle) {
        station->cycle.Timer1Timer();
        // The file's times start again at 2000.0 with each pass; without the shift the clock would
        // run backwards here.
        ASSERT_GE(station->clock.now(), previous);
        previous = station->clock.now();
    }
    EXPECT_EQ(r.linesFed(), 7);
    // A looped replay does not finish, so the loop above needs its own bounds.
    EXPECT_FALSE(r.finished());
    EXPECT_EQ(r.passes(), 3);
    // Pass 3 (the fourth) starts 3 × (4 s + 1 s) after the first.
    EXPECT_NEAR((station->clock.now() - dayTimeFromUnixSeconds(2015.0)) * kSecondsPerDay, 0, 1e-3);
}

TEST_F(ReplayTest, LinesWithoutTimeAreFedAtOnceWithinTheCycleBound) {
    QByteArray text;
    // Each line is 32 bytes: the marker, 28 digits, the semicolon and the line end. The division
    // by 32 below relies on it.
    for (int i = 0; i < 2000; ++i) text += "*8D4840D6202CC371C32CE0576098;\r\n";
    const std::string path = writeRecording("untimed.rec", text);
    Replay r(*station);
    station->cycle.serialSource = &r;
    ASSERT_TRUE(r.open(path, 1, false));
    station->cycle.Timer1Timer();
    // One cycle takes no more than the ring can hold.
    EXPECT_EQ(r.linesFed(), int64_t(Replay::kMaxBytesPerCycle / 32));
    // Counted after the first cycle, so eight cycles in all. Unlike the bound above, this number
    // is fixed, and a different kMaxBytesPerCycle can change it.
    EXPECT_EQ(runToEnd(r), 7);
    EXPECT_EQ(station->counters.localFrameCount, 2000);
    // Even at speed 1, eight cycles do not move the clock as long as no line has set a time.
    EXPECT_EQ(station->clock.now(), makeDayTime(2025, 7, 29, 12, 0, 0));  // no time given
}

TEST_F(ReplayTest, JunkAndOverlongLinesAreSkipped) {
    QByteArray text = "1000.0 *8D4840D6202CC371C32CE0576098;\n";
    text += QByteArray(200000, 'A');  // far longer than any line of a recording
    text += "\n\n\x01\x02\xff garbage\n";
    // The count constructor is needed here, since appending a literal would stop at its first NUL.
    text += QByteArray(100, '\0');
    text += "\n1000.1 *8D4840D6202CC371C32CE0576098;";  // the last line has no line end
    const std::string path = writeRecording("junk.rec", text);
    Replay r(*station);
    station->cycle.serialSource = &r;
    ASSERT_TRUE(r.open(path, 0, false));
    runToEnd(r);
    ASSERT_TRUE(r.finished());
    EXPECT_EQ(station->counters.localFrameCount, 2);
    EXPECT_TRUE(station->intake.serialRx.text.empty());
    // The 200000 bytes count as one skipped line, however many reads they take.
    EXPECT_TRUE(station->memo1.contains("### replay: 1 lines longer than 65536 bytes skipped"));
}

TEST_F(ReplayTest, TimesBeyondTheCalendarAreNoTimeAndSaidOnce) {
    // A time of 1e21 s once left the replay waiting for it for good.
    const std::string path =
        writeRecording("hostile.rec",
                       "1000.0 *8D4840D6202CC371C32CE0576098;\n"
                       "1000000000000000000000 *8D4840D6202CC371C32CE0576098;\n"
                       "10000000000000000 *8D4840D6202CC371C32CE0576098;\n"
                       "1000.5 *8D4840D6202CC371C32CE0576098;\n");
    Replay r(*station);
    station->cycle.serialSource = &r;
    ASSERT_TRUE(r.open(path, 1, false));
    // The 0.5 s between the valid times take about 33 cycles at speed 1. A replay stuck on a huge
    // time would run into the limit of 1000 and fail here instead of hanging.
    EXPECT_LT(runToEnd(r, 1000), 100);
    ASSERT_TRUE(r.finished());
    // Losing its time does not cost a line its frame: all four are cut.
    EXPECT_EQ(station->counters.localFrameCount, 4);
    EXPECT_NEAR((station->clock.now() - dayTimeFromUnixSeconds(1000.5)) * kSecondsPerDay, 0, 0.1);
    // Two lines are out of range, yet the message may appear only once.
    int said = 0;
    for (const std::string& line : station->memo1.lines())
        said += line == "### replay: a time out of range is taken as no time";
    EXPECT_EQ(said, 1);
}

TEST_F(ReplayTest, ReaderHandsOutEveryLineAcrossItsBlocksAndBoundsLongOnes) {
    // Lines across several blocks, one exactly as long as a line may be, two longer.
    QByteArray text;
    int lines = 0;
    // Line n carries the time 1000 + n and the chunk "*n;", so a lost, repeated or swapped line
    // shows up in the comparison below.
    auto numbered = [&](int n) {
        return QByteArray::number(1000 + n) + " *" + QByteArray::number(n) + ";";
    };
    // Filling two blocks makes lines of varying length run over the block boundaries, where the
    // reader has to join the parts.
    for (; text.size() < int(ReplayFileReader::kBlockBytes) * 2; ++lines)
        text += numbered(lines) + "\r\n";
    // The limit counts the text without its line end, so this line is still handed out.
    text += QByteArray(ReplayFileReader::kMaxLineBytes, 'L') + "\r\n";
    text += QByteArray(ReplayFileReader::kMaxLineBytes + 1, 'X') + "\r\n";
    text += numbered(lines++) + "\n";
    text += QByteArray(3 * ReplayFileReader::kMaxLineBytes, 'Y') + "\n";
    text += numbered(lines++);  // no line end
    const std::string path = writeRecording("blocks.rec", text);

    // With passing switched on, long lines come out in pieces; otherwise they are dropped. The
    // timed lines around them must be the same either way.
    for (const bool pass : {false, true}) {
        SCOPED_TRACE(pass ? "long lines passed on" : "long lines skipped");
        ReplayFileReader reader;
        reader.passLongLines(pass);
        ASSERT_TRUE(reader.open(path));
        std::vector<std::string> timed;
        std::size_t longest = 0, untimedBytes = 0;
        for (ReplayLine line; reader.next(line);) {
            longest = std::max(longest, line.chunk.size());
            // The filler lines hold only letters and so never have a time, which separates them
            // from the numbered lines.
            if (line.hasTime)
                timed.push_back(std::to_string(int(line.unixSeconds) - 1000) + " " +
                                std::string(line.chunk));
            else
                untimedBytes += line.chunk.size();
        }
        ASSERT_EQ(timed.size(), std::size_t(lines));
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(timed[i], std::to_string(i) + " *" + std::to_string(i) + ";");
        // Holds in both modes, so even a passed-on long line is never handed out in a piece above
        // the limit.
        EXPECT_EQ(longest, ReplayFileReader::kMaxLineBytes);
        EXPECT_EQ(reader.skippedLines(), 2);
        // Skipping leaves only the L line. Passing adds the X line with one byte over the limit
        // and the Y line with three times the limit: 1 + 1 + 3 = 5 limits, plus 1 byte.
        EXPECT_EQ(untimedBytes,
                  pass ? 5 * ReplayFileReader::kMaxLineBytes + 1 : ReplayFileReader::kMaxLineBytes);
    }
}

TEST_F(ReplayTest, MissingFileIsReported) {
    Replay r(*station);
    EXPECT_FALSE(r.open(home.path().toStdString() + "/none.rec", 1, false));
    EXPECT_FALSE(r.portOpen());
    EXPECT_EQ(station->memo1.lines().back(),
              "### can not open replay file " + home.path().toStdString() + "/none.rec");
}

TEST_F(ReplayTest, ClockGoesOnAfterTheEnd) {
    const std::string path = writeRecording("one.rec", "3000.0 *8D4840D6202CC371C32CE0576098;\n");
    Replay r(*station);
    station->cycle.serialSource = &r;
    ASSERT_TRUE(r.open(path, 0, false));
    station->cycle.Timer1Timer();
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(station->counters.localFrameCount, 1);  // cut although nothing followed it
    // Once the recording is over the timer is back at its normal interval, even at speed 0.
    EXPECT_EQ(station->cycle.timer1Interval(), MainCycle::kIntervalMs);
    runCycles(100);
    EXPECT_TRUE(r.portOpen());
    // After the last line the clock goes on by 16 ms a cycle: 100 cycles add 1.6 s to 3000.0. The
    // port stays open meanwhile.
    EXPECT_NEAR((station->clock.now() - dayTimeFromUnixSeconds(3001.6)) * kSecondsPerDay, 0, 1e-3);
}

}  // namespace
}  // namespace aerotrace::test
