// The text form: "*" / "@" frames cut out of a character stream.
#include <gtest/gtest.h>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

const std::string kLong = "8D4840D6202CC371C32CE0576098";  // DF17 identification of 4840D6
const std::string kShort = "5D4840D6E9B1E6";               // DF11 all-call reply
const std::string kTag = "@000000B71B00";                  // 12,000,000 ticks

struct StepCase {
    const char* name;
    std::string input;
    std::vector<std::string> frames;
    std::string remainder;
};

class TextStep : public IntakeFixture, public ::testing::WithParamInterface<StepCase> {};

// One call of Buffer2Frames: at most one frame, and what it takes off the front.
TEST_P(TextStep, CutsAtMostOneFrameFromTheFront) {
    const StepCase& c = GetParam();
    TrxString rx = buffer(c.input);
    intake.Buffer2Frames(rx, false);
    EXPECT_EQ(drainHex(), c.frames);
    EXPECT_EQ(rx.text, c.remainder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextStep,
    ::testing::Values(
        StepCase{"LongFrame", "*" + kLong + ";\r\n", {kLong}, "\r\n"},
        StepCase{"LowerCaseDigits", "*8d4840d6202cc371c32ce0576098;\r\n", {kLong}, "\r\n"},
        StepCase{"NonHexDigitCountsAsZero",
                 "*8D4840D6202CC371C32CE05760G8;\r\n",
                 {"8D4840D6202CC371C32CE0576008"},
                 "\r\n"},
        // A short frame is read only once room for a long one follows its "*".
        StepCase{"ShortFrameWith28Behind",
                 "*" + kShort + ";" + std::string(13, 'x'),
                 {},
                 "*" + kShort + ";" + std::string(13, 'x')},
        StepCase{"ShortFrameWith29Behind",
                 "*" + kShort + ";" + std::string(14, 'x'),
                 {kShort},
                 std::string(14, 'x')},
        StepCase{
            "JunkBeforeAWaitingFrameGoes", "#status\r\n*" + kShort + ";", {}, "*" + kShort + ";"},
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

TEST_F(IntakeFixture, BrokenTaggedFrameStillSetsTheTagClock) {
    TrxString rx = buffer(kTag + "0123456789ABCDEF0123;" + std::string(20, 'x'));
    intake.Buffer2Frames(rx, false);
    EXPECT_NE(intake.zeroTime, 0);
    EXPECT_EQ(station.counters.timeTagSeen, 1);
}

struct LoopCase {
    const char* name;
    std::string input;
    std::vector<std::string> cut;      // by the running loop
    std::string remainder;             // left for the next cycle
    std::vector<std::string> flushed;  // by the end-of-input flush after it
};

class TextLoop : public IntakeFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TextLoop, CutsWhileALongestFrameWaitsAndFlushesTheRest) {
    const LoopCase& c = GetParam();
    TrxString rx = buffer(c.input);
    EXPECT_EQ(intake.cutFrames(rx, false, false), CutResult::AllCut);
    EXPECT_EQ(drainHex(), c.cut);
    EXPECT_EQ(rx.text, c.remainder);

    EXPECT_EQ(intake.flushFrames(rx, false, false), CutResult::AllCut);
    EXPECT_EQ(drainHex(), c.flushed);
    EXPECT_EQ(rx.text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextLoop,
    ::testing::Values(
        // 42 characters: one longest frame waits and may still be arriving.
        LoopCase{"Exactly42CharactersWait", kTag + kLong + ";", {}, kTag + kLong + ";", {kLong}},
        LoopCase{"OneMoreCharacterCutsIt", kTag + kLong + ";\r", {kLong}, "\r", {}},
        LoopCase{"ShortFrameLastIsFlushed",
                 "*" + kLong + ";\r\n*" + kShort + ";\r\n",
                 {kLong},
                 "\r\n*" + kShort + ";\r\n",
                 {kShort}},
        LoopCase{"WrongLengthDigitsAreSkipped",
                 "*0123456789ABCDEF0123;\r\n*" + kLong + ";\r\n*" + kLong + ";\r\n",
                 {kLong},
                 "\r\n*" + kLong + ";\r\n",
                 {kLong}},
        LoopCase{"OtherLinesBetweenFrames",
                 "#00 heartbeat\r\n*" + kShort + ";\r\n@000000B71B00" + kLong + ";\r\n*" + kShort +
                     ";\r\n*" + kLong + ";\r\n",
                 {kShort, kLong, kShort},
                 "\r\n*" + kLong + ";\r\n",
                 {kLong}},
        LoopCase{"MarkerlessTextShrinksToOneCharacter", std::string(100, 'x'), {}, "x", {}},
        LoopCase{"FrameCutOffAtTheEndIsDropped",
                 "*" + kLong + ";\r\n*8D4840D6202C",
                 {kLong},
                 "\r\n*8D4840D6202C",
                 {}},
        LoopCase{"TaggedShortFrameLastIsFlushed",
                 "junk" + kTag + kShort + ";",
                 {},
                 "junk" + kTag + kShort + ";",
                 {kShort}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
