// The binary form: 0x1A, type, 6-byte tag, level, frame bytes, with every 0x1A after the
// escape doubled.
#include <gtest/gtest.h>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Both strings are in the form frameHex prints, upper-case digits of the frame bytes alone: 28
// digits for 14 bytes, 14 digits for 7. On the wire the escape, type, tag and level add 9 bytes,
// so the frames below are 23 and 16 bytes long when nothing in them is doubled.
const std::string kLong = "8D4840D6202CC371C32CE0576098";
const std::string kShort = "5D4840D6E9B1E6";

// 1A '3' | tag 00 00 00 B7 1B 00 | level 80 | 8D4840D6202CC371C32CE0576098
const std::string kLongFrame =
    bytes({0x1A, 0x33, 0x00, 0x00, 0x00, 0xB7, 0x1B, 0x00, 0x80, 0x8D, 0x48, 0x40,
           0xD6, 0x20, 0x2C, 0xC3, 0x71, 0xC3, 0x2C, 0xE0, 0x57, 0x60, 0x98});
// 1A '2' | tag 00 00 01 6E 36 00 | level 40 | 5D4840D6E9B1E6
const std::string kShortFrame = bytes({0x1A, 0x32, 0x00, 0x00, 0x01, 0x6E, 0x36, 0x00, 0x40, 0x5D,
                                       0x48, 0x40, 0xD6, 0xE9, 0xB1, 0xE6});
// The level 0x1A and the frame byte 0x1A doubled: 18 bytes for a short frame.
const std::string kShortWithEscapes = bytes({0x1A, 0x32, 0x00, 0x00, 0x01, 0x6E, 0x36, 0x00, 0x1A,
                                             0x1A, 0x5D, 0x1A, 0x1A, 0x40, 0xD6, 0xE9, 0xB1, 0xE6});
// The doubled level byte does not show here, as frameHex prints only the data bytes. Of the two
// pairs in the input only the one inside the frame is seen, as a single 1A.
const std::string kShortWithEscapesHex = "5D1A40D6E9B1E6";
// A long frame with two doubled frame bytes: 25 bytes.
const std::string kLongWithEscapes =
    bytes({0x1A, 0x33, 0x00, 0x00, 0x00, 0xB7, 0x1B, 0x00, 0x80, 0x8D, 0x1A, 0x1A, 0x40,
           0xD6, 0x20, 0x2C, 0xC3, 0x71, 0xC3, 0x2C, 0xE0, 0x57, 0x60, 0x1A, 0x1A});
// The last frame byte is itself 0x1A, so the frame ends in a pair. Its first 24 bytes therefore
// stop between the two halves of that pair, which the cases on late bytes below rely on.
const std::string kLongWithEscapesHex = "8D1A40D6202CC371C32CE057601A";
// A long frame broken off after three frame bytes: the next escape stands alone.
const std::string kBrokenLong = kLongFrame.substr(0, 12);
// A Mode A/C frame (type '1') and a status frame (type '4'): not cut.
const std::string kModeAC = bytes({0x1A, 0x31, 0, 0, 0, 0, 0, 1, 0x40, 0x12, 0x34});
const std::string kStatus = bytes({0x1A, 0x34, 0, 0, 0, 0, 0, 2, 0x40, 0x01});

// One call of the cutter: what the buffer holds before it, the frames it may push into the ring,
// and the bytes it must leave for the next call.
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

class BinaryStep : public IntakeFixture, public ::testing::WithParamInterface<StepCase> {};

// The cutter is called once and not in a loop, so the remainder shows how far a single step goes.
// A second complete frame has to be left untouched, as kLongFrame is in
// DoubledEscapesAreUndoubled.
TEST_P(BinaryStep, CutsAtMostOneFrameFromTheFront) {
    const StepCase& c = GetParam();
    TrxString rx = buffer(c.input);
    intake.BinBuffer2Frames(rx, false);
    EXPECT_EQ(drainHex(), c.frames);
    EXPECT_EQ(rx.text, c.remainder);
}

// An escape followed by a type that is not cut is dropped alone: kModeAC, 11 bytes, leaves the 10
// from its type byte on, so the next step cannot stop at the same escape again. In
// LoneEscapeBreaksTheFrame the 0x1A after three frame bytes is followed by '2' and not by a second
// 0x1A, so it starts a new frame, and the 12 broken bytes go without a frame being pushed. An
// incomplete frame stays from its escape on, while the junk before it goes.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryStep,
    ::testing::Values(
        StepCase{"LongFrame", kLongFrame, {kLong}, ""},
        StepCase{"ShortFrame", kShortFrame, {kShort}, ""},
        StepCase{"JunkBeforeTheFrameGoes", "\x55\x55" + kShortFrame + "\x55", {kShort}, "\x55"},
        StepCase{"DoubledEscapesAreUndoubled",
                 kShortWithEscapes + kLongFrame,
                 {kShortWithEscapesHex},
                 kLongFrame},
        StepCase{"ModeACTypeDropsItsEscape", "\x55" + kModeAC, {}, kModeAC.substr(1)},
        StepCase{
            "StatusTypeDropsItsEscape", kStatus + kLongFrame, {}, kStatus.substr(1) + kLongFrame},
        StepCase{"LoneEscapeBreaksTheFrame", kBrokenLong + kShortFrame, {}, kShortFrame},
        StepCase{"NoEscapeKeepsTheLastByte", std::string(30, '\x55'), {}, "\x55"},
        StepCase{"EscapeAsLastByteStays", std::string(29, '\x55') + "\x1A", {}, "\x1A"},
        StepCase{"FrameStillArrivingWaits",
                 "\x55" + kShortWithEscapes.substr(0, 17),
                 {},
                 kShortWithEscapes.substr(0, 17)},
        StepCase{"HalfAnEscapePairAtTheEndWaits",
                 kShortWithEscapes.substr(0, 9),
                 {},
                 kShortWithEscapes.substr(0, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

// The two stages of one buffer: cut and remainder are expected after cutFrames, flushed is what
// flushFrames may still add to the ring.
struct LoopCase {
    const char* name;
    std::string input;
    std::vector<std::string> cut;
    std::string remainder;
    std::vector<std::string> flushed;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class BinaryLoop : public IntakeFixture, public ::testing::WithParamInterface<LoopCase> {};

// The ring is drained between the two calls, so a frame pushed by the flush cannot be mistaken for
// one cut earlier. No row comes near filling the ring, hence AllCut both times.
TEST_P(BinaryLoop, CutsEveryCompleteFrameAndFlushesTheRest) {
    const LoopCase& c = GetParam();
    TrxString rx = buffer(c.input);
    EXPECT_EQ(intake.cutFrames(rx, true, true), CutResult::AllCut);
    EXPECT_EQ(drainHex(), c.cut);
    EXPECT_EQ(rx.text, c.remainder);

    // The flush empties the buffer even when an unfinished frame waits in it. The first 10 bytes
    // of kLongFrame, for example, are discarded and give no frame.
    EXPECT_EQ(intake.flushFrames(rx, true, true), CutResult::AllCut);
    EXPECT_EQ(drainHex(), c.flushed);
    EXPECT_EQ(rx.text, "");
}

// In MixedStream four of the eight frames come out. The broken long one ends at the escape of the
// short frame behind it, which is still cut, and the '1' and '4' types are passed over.
// LongFrameIn24Bytes leaves its zero byte because the last byte of a buffer without an escape is
// kept, as in JunkShrinksToOneByte.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryLoop,
    ::testing::Values(
        LoopCase{"LongFrameIn24Bytes", kLongFrame + '\0', {kLong}, std::string(1, '\0'), {}},
        LoopCase{"CompleteFrameIsCutAtOnce", kLongFrame, {kLong}, "", {}},
        LoopCase{"ShortThenLong", kShortFrame + kLongFrame, {kShort, kLong}, "", {}},
        LoopCase{"EscapedFrameIsCutWhole",
                 kLongWithEscapes + kShortFrame,
                 {kLongWithEscapesHex, kShort},
                 "",
                 {}},
        // 24 bytes wait, yet the doubled bytes make the frame 25 long.
        LoopCase{"EscapedFrameStillArrivingWaits",
                 kLongWithEscapes.substr(0, 24),
                 {},
                 kLongWithEscapes.substr(0, 24),
                 {}},
        LoopCase{"FrameStillArrivingBehindACompleteOneWaits",
                 kShortFrame + "\x55" + kLongFrame.substr(0, 10),
                 {kShort},
                 kLongFrame.substr(0, 10),
                 {}},
        LoopCase{"MixedStream",
                 kShortWithEscapes + "\x55\x55" + kBrokenLong + kShortFrame + kModeAC + kStatus +
                     kLongFrame + kShortFrame,
                 {kShortWithEscapesHex, kShort, kLong, kShort},
                 "",
                 {}},
        LoopCase{"JunkShrinksToOneByte", std::string(100, '\x55'), {}, "\x55", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first part ends with one half of the closing pair. With the rest added, three 0x1A stand in
// a row: the first two are the last frame byte and the third opens the short frame, so pairs must
// be matched from the left.
TEST_F(IntakeFixture, EscapedFrameIsCutOnceItsLastByteArrives) {
    TrxString rx = buffer(kLongWithEscapes.substr(0, 24));
    intake.cutFrames(rx, true, false);
    EXPECT_TRUE(drainHex().empty());
    rx.text += kLongWithEscapes.substr(24) + kShortFrame;
    intake.cutFrames(rx, true, false);
    EXPECT_EQ(drainHex(), (std::vector<std::string>{kLongWithEscapesHex, kShort}));
}

TEST_F(IntakeFixture, DoubledEscapeInTheTagIsOneTagByte) {
    // Tags 1 and 00 00 00 1A 00 00 = 1,703,936 ticks of the 12 MHz clock (a tag of 0 would
    // mean no time).
    const std::string first = bytes({0x1A, 0x32, 0, 0, 0, 0, 0, 1, 0x40}) + kShortFrame.substr(9);
    // The tag takes seven bytes on the wire. Were the pair read as two tag bytes, the tag would be
    // 00 00 00 1A 1A 00, or 1,710,592 ticks, which is 6,656 ticks or about 0.55 ms too many and
    // well outside the tolerance of 0.01 ms below.
    const std::string second =
        bytes({0x1A, 0x32, 0, 0, 0, 0x1A, 0x1A, 0, 0, 0x40}) + kShortFrame.substr(9);
    TrxString rx = buffer(first + second);
    intake.flushFrames(rx, true, false);
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frameHex(frames[1]), kShort);
    // Frame times are in days, hence the factor. The difference expected is 1,703,935 ticks, about
    // 0.142 s.
    EXPECT_NEAR((frames[1].time - frames[0].time) * kSecondsPerDay, (1703936 - 1) / 12e6, 1e-5);
    EXPECT_EQ(parts.counters.timeTagSeen, 2);
}

}  // namespace
