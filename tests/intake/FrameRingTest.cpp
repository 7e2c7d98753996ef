// Pushing frames into the ring: overflow, the counters and the Memo1 listing.
#include <gtest/gtest.h>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Puts n into data bytes 1 and 2, high byte first, so a frame can be recognised after its way
// through the ring: 1025 becomes 04 01. Numbers up to 65535 stay distinct.
RawFrame numbered(int n, bool fromNetwork = false) {
    RawFrame f;
    f.data[0] = 0x5D;
    f.data[1] = uint8_t(n >> 8);
    f.data[2] = uint8_t(n);
    f.fromNetwork = fromNetwork ? 1 : 0;
    return f;
}
int numberOf(const RawFrame& f) {
    return f.data[1] << 8 | f.data[2];
}

// The ring holds 1023 waiting frames although its positions wrap at 1024. Reaching 1023 must not
// yet write an overflow line.
TEST_F(IntakeFixture, FullRingGivesUpOnlyItsOldestFrame) {
    for (int n = 1; n <= 1023; ++n) intake.getnextframe(numbered(n));
    EXPECT_EQ(parts.ring.waiting(), 1023);
    EXPECT_EQ(parts.memo1.count(), 0u);

    // Each push into the full ring costs one frame and writes one line: 1024 displaces 1, and 1025
    // displaces 2. What is left is 3 to 1025, again 1023 frames, so index 0 holds number 3.
    intake.getnextframe(numbered(1024));
    intake.getnextframe(numbered(1025));
    EXPECT_EQ(memoLinesStartingWith("### RAW-data buffer overflow"), 2);
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 1023u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(numberOf(frames[i]), int(i) + 3);
    // Frames lost to the overflow are counted too, so this is the number of pushes and not of
    // frames taken.
    EXPECT_EQ(parts.counters.frameCount, 1025);
}

// Emptying the ring after every third push keeps at most three frames waiting, while 3000 pushes
// carry the positions past 1024 twice. As 3000 is divisible by 3, the last push is followed by a
// drain and nothing stays behind.
TEST_F(IntakeFixture, RingKeepsOrderAcrossTheWrap) {
    std::vector<int> taken;
    RawFrame f;
    for (int n = 1; n <= 3000; ++n) {
        intake.getnextframe(numbered(n));
        if (n % 3 == 0)
            while (parts.ring.take(f)) taken.push_back(numberOf(f));
    }
    ASSERT_EQ(taken.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(taken[i], i + 1);
    EXPECT_EQ(parts.memo1.count(), 0u);
}

// Regulation is switched on only after the first frame, so of the two serial frames just the
// second reaches agcFrameCount. The network frame adds to frameCount alone.
TEST_F(IntakeFixture, CountersTellSerialFromNetworkFrames) {
    intake.getnextframe(numbered(1));
    parts.options.autoRegulation = true;
    intake.getnextframe(numbered(2));
    intake.getnextframe(numbered(3, true));
    EXPECT_EQ(parts.counters.frameCount, 3);
    EXPECT_EQ(parts.counters.localFrameCount, 2);
    EXPECT_EQ(parts.counters.agcFrameCount, 1);
}

struct ListingCase {
    bool rawListing, displayMaximised, listed;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << (c.rawListing ? "Listing" : "NoListing") << (c.displayMaximised ? "Maximised" : "");
}

class Listing : public IntakeFixture, public ::testing::WithParamInterface<ListingCase> {};

// The short frame is listed with its seven unused bytes as zeros, and its lower-case digits come
// out in upper case. A maximised display suppresses the listing even when the option is on.
TEST_P(Listing, StoredFrameIsListedWithAll28Digits) {
    parts.options.rawListing = GetParam().rawListing;
    parts.options.displayMaximised = GetParam().displayMaximised;
    TrxString rx = buffer("*5d4840d6e9b1e6;\r\n*8D4840D6202CC371C32CE0576098;\r\n");
    intake.flushFrames(rx, false, false);
    const std::vector<std::string> expected =
        GetParam().listed ? std::vector<std::string>{"*5D4840D6E9B1E600000000000000;",
                                                     "*8D4840D6202CC371C32CE0576098;"}
                          : std::vector<std::string>{};
    EXPECT_EQ(parts.memo1.lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Listing,
                         ::testing::Values(ListingCase{true, false, true},
                                           ListingCase{true, true, false},
                                           ListingCase{false, false, false}));

}  // namespace

// The decoder looks ahead in the ring to fetch table entries early; a position past the
// waiting frames or across the wrap must name the frame that take() will give.
TEST_F(IntakeFixture, PositionAheadNamesTheFramesStillToComeAcrossTheWrap) {
    RawFrame f;
    for (int n = 1; n <= 1020; ++n) intake.getnextframe(numbered(n));
    // take() does the work in the condition. Emptying the ring moves its read end on by 1020, so
    // the next six frames lie on both sides of the wrap.
    while (parts.ring.take(f)) {
    }
    for (int n = 1; n <= 6; ++n) intake.getnextframe(numbered(n));  // wraps at 1024
    const FrameRing& ring = parts.ring;
    for (int ahead = 0; ahead < 6; ++ahead) {
        const int at = ring.positionAhead(ahead);
        ASSERT_GE(at, 0);
        EXPECT_EQ(numberOf(ring.frames[std::size_t(at)]), ahead + 1) << ahead;
    }
    // Six frames wait, so the offsets 0 to 5 are valid and 6 is the first one past them.
    EXPECT_EQ(ring.positionAhead(6), -1);
    ASSERT_TRUE(parts.ring.take(f));
    // Offsets count from the read end: once frame 1 is taken, offset 0 names frame 2.
    EXPECT_EQ(numberOf(ring.frames[std::size_t(ring.positionAhead(0))]), 2);
}
