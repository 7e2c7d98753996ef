// Real recordings from real receivers, cut as the intake steps receive them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Feeds recorded traffic through the serial and network intake, drains the ring after the steps
// and checks the frames against the recording. The text recording has one frame and its time on
// each line, so frames can be compared one to one. The binary capture is cut into pieces of
// different sizes, which must all give the same frames. parityRemainder checks the frame bytes
// independently of the intake. A file that cannot be opened reads as an empty string, which the
// size checks in the tests catch.
std::string readFile(const std::string& name) {
    std::ifstream in(std::string(AEROTRACE_TRAFFIC_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parity remainder of a Mode-S frame: 0 for a good extended squitter, the
// interrogator code for an all-call reply. Generator 0xFFF409, bit 7 of byte 0 first.
uint32_t parityRemainder(const RawFrame& f) {
    // The top bit of the first byte tells the length: 0x8D gives 14 bytes, 0x5D gives 7.
    const int bytes = f.data[0] >= 0x80 ? 14 : 7;
    uint32_t remainder = 0;
    for (int i = 0; i < bytes - 3; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            // The bit leaving the 24-bit remainder is combined with the next message bit. This
            // saves feeding 24 zero bits at the end.
            const bool top = ((remainder >> 23) ^ (f.data[i] >> bit)) & 1;
            remainder = (remainder << 1) & 0xFFFFFF;
            if (top) remainder ^= 0xFFF409;
        }
    const uint32_t parity =
        uint32_t(f.data[bytes - 3]) << 16 | f.data[bytes - 2] << 8 | f.data[bytes - 1];
    // The last three bytes were left out of the division, so a match with them gives 0.
    return remainder ^ parity;
}

struct ReplayLine {
    double unixSeconds;
    std::string frame;  // "*HEX;" and the line end
};

std::vector<ReplayLine> replayLines() {
    std::vector<ReplayLine> lines;
    std::istringstream in(readFile("short_flights.rec"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t blank = line.find(' ');
        // Lines without a blank are skipped; the number before the blank must be readable, as
        // std::stod throws otherwise.
        if (blank == std::string::npos) continue;
        // getline takes off the LF but leaves the CR, so adding the LF restores the full CR LF.
        lines.push_back({std::stod(line.substr(0, blank)), line.substr(blank + 1) + "\n"});
    }
    return lines;
}

TEST_F(IntakeFixture, ReplayLinesCutIntoEveryFrameAtItsOwnLinesTime) {
    const std::vector<ReplayLine> lines = replayLines();
    // Guards against a missing or shortened recording, with which the loops below would pass
    // without checking much.
    ASSERT_EQ(lines.size(), 486u);
    std::vector<RawFrame> frames;
    for (const ReplayLine& line : lines) {
        parts.clock.set(dayTimeFromUnixSeconds(line.unixSeconds));
        intake.serialChunkArrived(line.frame);
        // Drained after every line, so a frame held back until the next line would show the wrong
        // time.
        for (const RawFrame& f : drain()) frames.push_back(f);
    }
    // The last frame too: nothing has to follow a frame for it to be cut.
    ASSERT_EQ(frames.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ("*" + frameHex(frames[i]) + ";\r\n", lines[i].frame) << i;
        EXPECT_EQ(parityRemainder(frames[i]), 0u) << i;
        // The time went into a DayTime and back, so it is compared within 2 ms.
        EXPECT_NEAR(unixSecondsFromDayTime(frames[i].time), lines[i].unixSeconds, 0.002) << i;
    }
}

TEST_F(IntakeFixture, WholeReplayInOneNetworkReadGivesEveryFrame) {
    std::string burst;
    for (const ReplayLine& line : replayLines()) burst += line.frame;
    intake.netChunkArrived(burst);
    // The chunk call is followed by the work step and a flush before draining, so nothing of the
    // burst is left waiting.
    intake.WorkoffNet();
    intake.flushNet();
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 486u);
    EXPECT_EQ(frameHex(frames.back()), "8DACF4E899141D24D0A8183B9ADB");
    for (const RawFrame& f : frames) EXPECT_EQ(f.fromNetwork, 1);
}

// chunkSize must not be 0, or the loop over the capture would never advance.
struct BeastCase {
    const char* name;
    bool network;
    std::size_t chunkSize;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BeastCase& c, std::ostream* os) {
    *os << c.name;
}

// IntakeFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class BeastCapture : public IntakeFixture, public ::testing::WithParamInterface<BeastCase> {};

TEST_P(BeastCapture, CutsIntoExactlyItsFrames) {
    parts.options.decoderType = DecoderType::Beast;
    parts.options.beastBinaryFormat = true;
    parts.options.netBinary = true;
    const std::string capture = readFile("sample_beast.bin");
    ASSERT_EQ(capture.size(), 4218u);

    std::vector<RawFrame> frames;
    const std::size_t step = GetParam().chunkSize;
    // Pieces of 37 bytes divide the 4218 into 114 reads, and single bytes give 4218. Frames and
    // doubled 0x1A bytes get split between reads, so the intake has to carry its state over.
    for (std::size_t at = 0; at < capture.size(); at += step) {
        parts.clock.advanceSeconds(0.016);
        const std::string_view chunk = std::string_view(capture).substr(at, step);
        if (GetParam().network) {
            intake.netChunkArrived(chunk);
            intake.WorkoffNet();
        } else {
            intake.serialChunkArrived(chunk);
        }
        for (const RawFrame& f : drain()) frames.push_back(f);
    }
    if (GetParam().network)
        intake.flushNet();
    else
        intake.flushSerial();
    // Drained once more after the flush, so a frame held until the end of the capture is counted
    // too.
    for (const RawFrame& f : drain()) frames.push_back(f);

    ASSERT_EQ(frames.size(), 239u);
    std::map<int, int> perFormat;
    for (const RawFrame& f : frames) {
        // The format is the top five bits: 0x8D gives 17, 0xA8 gives 21.
        const int df = f.data[0] >> 3;
        ++perFormat[df];
        // Frames whose bytes held a doubled 0x1A keep their parity only when undoubled.
        if (df == 17) {
            EXPECT_EQ(parityRemainder(f), 0u) << frameHex(f);
        } else if (df == 11) {
            // An all-call reply leaves the interrogator code, which fits in seven bits. The other
            // formats carry an address in the parity and are checked by their number only.
            EXPECT_LT(parityRemainder(f), 0x80u) << frameHex(f);
        }
    }
    const std::map<int, int> expected = {{0, 44}, {4, 39},  {5, 12},  {11, 90},
                                         {16, 1}, {17, 23}, {20, 16}, {21, 14}};
    EXPECT_EQ(perFormat, expected);
    EXPECT_EQ(frameHex(frames.front()), "20000CA8F70AA7");
    EXPECT_EQ(frameHex(frames.back()), "A80018A7CA380030A800001D4E3E");
    EXPECT_EQ(parts.counters.frameCount, 239);
    EXPECT_EQ(memoLinesStartingWith("###"), 0);
}

// All cases share one set of expected values, so the result may depend neither on the way in nor
// on where the reads fall.
INSTANTIATE_TEST_SUITE_P(Table, BeastCapture,
                         ::testing::Values(BeastCase{"SerialOneRead", false, 4218},
                                           BeastCase{"SerialByteByByte", false, 1},
                                           BeastCase{"NetworkInPieces", true, 37}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
