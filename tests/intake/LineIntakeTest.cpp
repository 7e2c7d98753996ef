// A recorded line handed to the serial intake gives what the decoder's way gives for the
// same line with its CR LF: the same frames and times, counts, buffer and messages.
#include <gtest/gtest.h>

#include <QFile>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Each test compares two snapshots taken from separate, freshly built stations that got the same
// bytes. One station takes the line through serialLineArrived, the other takes it with CR LF added
// through serialChunkArrived. run() does the whole job: it fills the ring if asked, feeds the
// waiting bytes, feeds the line, then drains the ring into an IntakeState. The table goes through
// twice, once with an empty ring and once with a full one. The last test checks the serial log on
// its own.
const std::string kLong = "8D4840D6202CC371C32CE0576098";
const std::string kShort = "5D4840D6E9B1E6";
// Twelve hex digits stand between the @ and the frame. The two damaged tags in the table are this
// string with one character replaced: G at index 4, * at index 3.
const std::string kTag = "000000B71B00";  // 12,000,000 ticks

// The line is held without CR LF; run() adds it for the chunk call alone. The name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct LineCase {
    const char* name;
    std::string waiting;  // in the serial buffer before the line
    std::string line;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LineCase. It
// keeps raw bytes such as 0xC1 and 0xFF out of the failure messages.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// What a station's intake shows after a step.
struct IntakeState {
    std::vector<std::string> frames;
    std::vector<DayTime> times;
    std::string buffer;
    int64_t frameCount;
    int timeTagSeen;
    std::vector<std::string> memo;
    CutResult result;

    // Compares member by member, so a field added to the struct is covered by the equality checks
    // without further work.
    bool operator==(const IntakeState&) const = default;
};

class LineIntake : public ::testing::TestWithParam<LineCase> {
  protected:
    // A member, so the directory outlives the station that run() builds in it and is removed after
    // the test.
    QTemporaryDir dir;
    // Both runs start from the same fixed time; otherwise the frame times could not be compared.
    const DayTime start = makeDayTime(2026, 12, 21, 9, 5, 30);

    // The line through serialLineArrived, or with its line end through serialChunkArrived.
    IntakeState run(const LineCase& c, bool asLine, int framesWaiting = 0) {
        testsupport::DecoderParts station(256, dir.path().toStdString() + "/");
        station.clock.set(start);
        Intake& intake = station.intake;
        RawFrame filler;
        // The filler frames go in before the waiting bytes, so these meet the crowded ring too.
        for (int i = 0; i < framesWaiting; ++i) intake.getnextframe(filler);
        intake.serialChunkArrived(c.waiting);
        station.clock.advanceSeconds(0.5);  // the line comes later than what waited
        // Drops what the waiting bytes wrote, so the memo in the state comes from the line alone.
        // Frames cut from the waiting bytes stay in the ring and are recorded.
        station.memo1.clear();
        IntakeState state;
        state.result =
            asLine ? intake.serialLineArrived(c.line) : intake.serialChunkArrived(c.line + "\r\n");
        RawFrame frame;
        // Takes out as many frames as were filled in, so that only frames cut from the input are
        // recorded.
        for (int i = 0; i < framesWaiting; ++i) station.ring.take(frame);
        while (station.ring.take(frame)) {
            state.frames.push_back(frameHex(frame));
            state.times.push_back(frame.time);
        }
        // The loop above takes from the ring directly and calls no intake step, so this is still
        // the text the line step left behind.
        state.buffer = intake.serialRx.text;
        state.frameCount = station.counters.frameCount;
        state.timeTagSeen = station.counters.timeTagSeen;
        state.memo.assign(station.memo1.lines().begin(), station.memo1.lines().end());
        return state;
    }
};

TEST_P(LineIntake, GivesWhatTheLineWithItsLineEndGives) {
    const IntakeState asLine = run(GetParam(), true);
    const IntakeState asChunk = run(GetParam(), false);
    EXPECT_EQ(asLine.frames, asChunk.frames);
    EXPECT_EQ(asLine.times, asChunk.times);
    EXPECT_EQ(asLine.buffer, asChunk.buffer);
    EXPECT_EQ(asLine.memo, asChunk.memo);
    // Also covers the frame count, the time-tag mark and the call's result, which have no check of
    // their own above.
    EXPECT_TRUE(asLine == asChunk);
}

// With kSize - 1 fillers the ring counts as full, so the line has to stay in the buffer, in the
// same form on both ways.
TEST_P(LineIntake, WaitsInTheBufferWhileTheRingIsFull) {
    const IntakeState asLine = run(GetParam(), true, FrameRing::kSize - 1);
    const IntakeState asChunk = run(GetParam(), false, FrameRing::kSize - 1);
    EXPECT_EQ(asLine.buffer, asChunk.buffer);
    EXPECT_TRUE(asLine == asChunk);
}

// Every row runs through both tests. In the last rows the buffer is not empty when the line comes:
// for FrameStillArrivingWaits the two texts joined read *8D4840D6202C*5D4840D6E9B1E6; and the cut
// must not depend on the way in.
INSTANTIATE_TEST_SUITE_P(
    Table, LineIntake,
    ::testing::Values(LineCase{"ShortFrame", "", "*" + kShort + ";"},
                      LineCase{"LongFrame", "", "*" + kLong + ";"},
                      LineCase{"LowerCaseDigits", "", "*8d4840d6202cc371c32ce0576098;"},
                      LineCase{"NonHexDigitsCountAsZero", "", "*8D4840D6202CC371C32CE05760G8;"},
                      LineCase{"HighBytesCountAsZero", "", "*8D4840D6202CC371C32CE05760\xC1\xFF;"},
                      LineCase{"TaggedFrame", "", "@" + kTag + kLong + ";"},
                      LineCase{"TaggedShortFrame", "", "@" + kTag + kShort + ";"},
                      LineCase{"BrokenTagIsSaid", "", "@0000G0B71B00" + kLong + ";"},
                      LineCase{"MarkerInsideTheTag", "", "@000*00B71B00" + kLong + ";"},
                      LineCase{"MarkerInsideTheDigits", "", "*8D4840*6202CC371C32CE0576098;"},
                      LineCase{"SemicolonInsideTheDigits", "", "*8D4840D6;02CC371C32CE0576098;"},
                      LineCase{"CarriageReturnInsideTheDigits", "",
                               "*8D4840D6\r02CC371C32CE0576098;"},
                      LineCase{"OneDigitShort", "", "*8D4840D6202CC371C32CE057609;"},
                      LineCase{"OneDigitLong", "", "*8D4840D6202CC371C32CE05760981;"},
                      LineCase{"JunkAfterTheFrame", "", "*" + kShort + ";junk"},
                      LineCase{"JunkBeforeTheFrame", "", "junk*" + kShort + ";"},
                      LineCase{"TwoFramesOnOneLine", "", "*" + kShort + ";*" + kLong + ";"},
                      LineCase{"NoFrame", "", "#00 status line"}, LineCase{"LoneMarker", "", "*"},
                      LineCase{"FrameStillArrivingWaits", "*8D4840D6202C", "*" + kShort + ";"},
                      LineCase{"TextWithoutMarkerWaits", "garbage", "*" + kShort + ";"},
                      LineCase{"LineEndWaits", "\r\n", "*" + kLong + ";"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineIntakeLog, SerialLogHoldsTheLineWithItsLineEnd) {
    QTemporaryDir dir;
    testsupport::DecoderParts station(256, dir.path().toStdString() + "/");
    station.options.serialLogEnabled = true;
    station.logs.StartUsbLog();
    ASSERT_TRUE(station.logs.serialOn());
    station.intake.serialLineArrived("*" + kShort + ";");
    // The log is stopped before the file is opened for reading.
    station.logs.StopUsbLog();
    EXPECT_EQ(station.counters.frameCount, 1);
    QFile file(QString::fromStdString(station.logs.serialPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line was handed over without CR LF, yet the entry must hold it between the >> and <<
    // marks.
    EXPECT_TRUE(file.readAll().toStdString().find(">>*" + kShort + ";\r\n<<") != std::string::npos);
}

}  // namespace
