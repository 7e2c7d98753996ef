// The text form: "*" / "@" frames cut out of a character stream.
#include <gtest/gtest.h>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// The constants hold bare digits; each case adds marker and semicolon itself. Only 28 digits (14
// bytes) or 14 digits (7 bytes) make a frame.
const std::string kLong = "8D4840D6202CC371C32CE0576098";  // DF17 identification of 4840D6
const std::string kShort = "5D4840D6E9B1E6";               // DF11 all-call reply
const std::string kTag = "@000000B71B00";                  // 12,000,000 ticks

// A row holds the text received, the frames one call must yield as upper-case hex, and what must
// remain in the buffer.
struct StepCase {
    const char* name;
    std::string input;
    std::vector<std::string> frames;
    std::string remainder;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class TextStep : public IntakeFixture, public ::testing::WithParamInterface<StepCase> {};

// One call of Buffer2Frames: at most one frame, and what it takes off the front.
TEST_P(TextStep, CutsAtMostOneFrameFromTheFront) {
    const StepCase& c = GetParam();
    TrxString rx = buffer(c.input);
    intake.Buffer2Frames(rx, false);
    EXPECT_EQ(drainHex(), c.frames);
    // The remainder matters as much as the frame, because the next call starts from it: text taken
    // too early is lost, and text left too long would hold up the frames behind it.
    EXPECT_EQ(rx.text, c.remainder);
}

// Every call ends in one of three ways: it cuts a frame, waits with the marker in front, or drops
// something. With 20 digits only the "*" goes, and the digits remain for the next call to skip as
// junk; a tagged frame loses its 12 tag digits too. Without a marker one character is kept. The
// names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TextStep,
    ::testing::Values(
        StepCase{"LongFrame", "*" + kLong + ";\r\n", {kLong}, "\r\n"},
        StepCase{"LowerCaseDigits", "*8d4840d6202cc371c32ce0576098;\r\n", {kLong}, "\r\n"},
        StepCase{"NonHexDigitCountsAsZero",
                 "*8D4840D6202CC371C32CE05760G8;\r\n",
                 {"8D4840D6202CC371C32CE0576008"},
                 "\r\n"},
        // A frame is cut as soon as its ";" is in.
        StepCase{"ShortFrameIsCutAtItsSemicolon", "*" + kShort + ";", {kShort}, ""},
        StepCase{"ShortFrameWith29Behind",
                 "*" + kShort + ";" + std::string(14, 'x'),
                 {kShort},
                 std::string(14, 'x')},
        StepCase{"JunkBeforeAFrameStillArrivingGoes", "#status\r\n*" + kShort, {}, "*" + kShort},
        StepCase{"LongFrameStillArrivingWaits", "*" + kShort + "0123", {}, "*" + kShort + "0123"},
        // A frame never spans a line end: the broken one loses its marker at once.
        StepCase{"LineEndBreaksTheFrame",
                 "*8D4840\r\n*" + kShort + ";",
                 {},
                 "8D4840\r\n*" + kShort + ";"},
        StepCase{"WrongLengthDropsTheMarkerOnly",
                 "*0123456789ABCDEF0123;\r\n*" + kLong + ";",
                 {},
                 "0123456789ABCDEF0123;\r\n*" + kLong + ";"},
        StepCase{"NoMarkerKeepsTheLastCharacter", "no frame here", {}, "e"},
        StepCase{"TaggedLongFrame", kTag + kLong + ";\r\n", {kLong}, "\r\n"},
        StepCase{"TaggedShortFrame",
                 kTag + kShort + ";" + std::string(14, 'x'),
                 {kShort},
                 std::string(14, 'x')},
        StepCase{"BrokenTaggedFrameDropsMarkerAndTag",
                 kTag + "0123456789ABCDEF0123;" + std::string(20, 'x'),
                 {},
                 "0123456789ABCDEF0123;" + std::string(20, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// The tag is evaluated before the frame's length is known to be wrong, so a complete tag counts
// even though its frame is dropped.
TEST_F(IntakeFixture, BrokenTaggedFrameStillSetsTheTagClock) {
    TrxString rx = buffer(kTag + "0123456789ABCDEF0123;" + std::string(20, 'x'));
    intake.Buffer2Frames(rx, false);
    EXPECT_NE(intake.zeroTime, 0);
    EXPECT_EQ(parts.counters.timeTagSeen, 1);
}

TEST_F(IntakeFixture, FrameEndingAtTheChunksEndWaitsWhateverFollowsInMemory) {
    // The chunk is a view into a larger buffer: the ";" behind its end has not arrived.
    const std::string received = "*" + kShort + ";" + kTag + kLong + ";";
    // The first 15 characters are the marker and 14 digits, everything but the semicolon. A cutter
    // that read past the view's end would find it in memory and cut too early.
    intake.serialChunkArrived(std::string_view(received).substr(0, 15));
    EXPECT_TRUE(drainHex().empty());
    // Brings the missing semicolon and the next 41 characters: the marker, 12 tag digits and 28
    // frame digits. Again only the last semicolon is held back, now at position 57.
    intake.serialChunkArrived(std::string_view(received).substr(15, 1 + 41));
    EXPECT_EQ(drainHex(), std::vector<std::string>{kShort});
    intake.serialChunkArrived(std::string_view(received).substr(57));
    EXPECT_EQ(drainHex(), std::vector<std::string>{kLong});
    EXPECT_EQ(intake.serialRx.text, "");
}

// Only eight of the twelve tag digits arrive before the line end, so no time may be taken from
// them. The frame on the next line is still cut within the same call.
TEST_F(IntakeFixture, TagBrokenByALineEndSetsNoTagClock) {
    TrxString rx = buffer("@000000B7\r\n*" + kShort + ";");
    intake.cutFrames(rx, false, false);
    EXPECT_EQ(drainHex(), std::vector<std::string>{kShort});
    EXPECT_EQ(intake.zeroTime, 0);
    EXPECT_EQ(parts.counters.timeTagSeen, 0);
}

// Where StepCase looks at a single call, this follows the repeated cutting and then the flush on
// the same buffer.
struct LoopCase {
    const char* name;
    std::string input;
    std::vector<std::string> cut;      // by the running loop
    std::string remainder;             // left for the next cycle
    std::vector<std::string> flushed;  // by the end-of-input flush after it
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLoop : public IntakeFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TextLoop, CutsEveryCompleteFrameAndFlushesTheRest) {
    const LoopCase& c = GetParam();
    TrxString rx = buffer(c.input);
    // AllCut does not mean an empty buffer: an unfinished frame or a stray line end may remain, as
    // the remainder column shows.
    EXPECT_EQ(intake.cutFrames(rx, false, false), CutResult::AllCut);
    // Taking the frames out here keeps those of the loop apart from those of the flush.
    EXPECT_EQ(drainHex(), c.cut);
    EXPECT_EQ(rx.text, c.remainder);

    // At the end of input nothing more can complete a frame, so the flush clears what the loop
    // kept waiting, such as "*8D4840D6202C".
    EXPECT_EQ(intake.flushFrames(rx, false, false), CutResult::AllCut);
    EXPECT_EQ(drainHex(), c.flushed);
    EXPECT_EQ(rx.text, "");
}

// The flushed column is empty in every row: a frame is cut at its semicolon, so the loop leaves no
// complete frame to the flush. A closing "\r\n" shrinks to "\n" because one character is kept
// where no marker is found. In BrokenFrameDoesNotHoldUpTheNext one step removes the marker, and
// the following ones skip "8D48" with its line end and cut the short frame, all in one call.
INSTANTIATE_TEST_SUITE_P(
    Table, TextLoop,
    ::testing::Values(
        LoopCase{"TaggedLongFrameIsCutAtItsSemicolon", kTag + kLong + ";", {kLong}, "", {}},
        LoopCase{"OneMoreCharacterStays", kTag + kLong + ";\r", {kLong}, "\r", {}},
        LoopCase{"ShortFrameLastIsCutAtOnce",
                 "*" + kLong + ";\r\n*" + kShort + ";\r\n",
                 {kLong, kShort},
                 "\n",
                 {}},
        LoopCase{"WrongLengthDigitsAreSkipped",
                 "*0123456789ABCDEF0123;\r\n*" + kLong + ";\r\n*" + kLong + ";\r\n",
                 {kLong, kLong},
                 "\n",
                 {}},
        LoopCase{"OtherLinesBetweenFrames",
                 "#00 heartbeat\r\n*" + kShort + ";\r\n@000000B71B00" + kLong + ";\r\n*" + kShort +
                     ";\r\n*" + kLong + ";\r\n",
                 {kShort, kLong, kShort, kLong},
                 "\n",
                 {}},
        // A broken frame holds up neither itself nor the frame behind it.
        LoopCase{"BrokenFrameDoesNotHoldUpTheNext", "*8D48\r\n*" + kShort + ";", {kShort}, "", {}},
        LoopCase{"BrokenTagDoesNotHoldUpTheNext",
                 "@00000B\n@000000B71B00" + kShort + ";",
                 {kShort},
                 "",
                 {}},
        LoopCase{"MarkerlessTextShrinksToOneCharacter", std::string(100, 'x'), {}, "x", {}},
        LoopCase{"FrameCutOffAtTheEndIsDropped",
                 "*" + kLong + ";\r\n*8D4840D6202C",
                 {kLong},
                 "*8D4840D6202C",
                 {}},
        LoopCase{"TaggedShortFrameIsCutAtOnce", "junk" + kTag + kShort + ";", {kShort}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
