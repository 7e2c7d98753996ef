// The serial and network intake steps: arrival times, the frame form the options select,
// bursts larger than the ring, and the bounds on what waits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "IntakeFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

const std::string kLong = "8D4840D6202CC371C32CE0576098";
const std::string kShort = "5D4840D6E9B1E6";
// One main cycle of 16 ms, expressed in the unit of DayTime.
constexpr DayTime kCycle = 0.016 * kOneSecond;

// Writes n as the six hex digits after 8D, so each line is a 28-digit frame with its own number: n
// = 1 gives 8D000001 and the fixed rest. A line is 32 bytes long with its "*", ";" and line end.
std::string textLine(int n) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "8D%06X202CC371C32CE0576098", n);
    return "*" + std::string(digits) + ";\r\n";
}

// A long binary frame numbered n, its 0x1A bytes doubled as the decoders send them.
std::string binaryFrame(int n) {
    // Six tag bytes, the level and 14 frame bytes. The number stands in the tag as well, which
    // makes it n * 256 ticks: it rises from frame to frame and is not zero for n from 1 on. The
    // level 0x1A puts at least one doubled byte into every frame, and n = 26 adds two more, in the
    // tag and in the address.
    const uint8_t body[] = {0,
                            0,
                            uint8_t(n >> 16),
                            uint8_t(n >> 8),
                            uint8_t(n),
                            0,
                            0x1A,
                            0x8D,
                            uint8_t(n >> 16),
                            uint8_t(n >> 8),
                            uint8_t(n),
                            0x20,
                            0x2C,
                            0xC3,
                            0x71,
                            0xC3,
                            0x2C,
                            0xE0,
                            0x57,
                            0x60,
                            0x98};
    // The opening escape stays outside the loop because it must not be doubled: a single 0x1A is
    // what marks the start of a frame.
    std::string s = "\x1A\x33";
    for (uint8_t b : body) {
        s.push_back(char(b));
        if (b == 0x1A) s.push_back(char(b));
    }
    return s;
}

// The same digits serve both forms, since binaryFrame(n) carries the bytes that textLine(n) spells
// out.
std::string expectedHex(int n) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "8D%06X202CC371C32CE0576098", n);
    return digits;
}

class SerialStep : public IntakeFixture {};

TEST_F(SerialStep, StampsTheArrivalAndLogsEachChunk) {
    parts.options.serialLogEnabled = true;
    parts.logs.StartUsbLog();
    // Even an empty chunk sets both times. With the buffer empty, prevTime moves along with
    // rxTime.
    intake.serialChunkArrived("");
    EXPECT_DOUBLE_EQ(intake.serialRx.rxTime, start);
    EXPECT_DOUBLE_EQ(intake.serialRx.prevTime, start);

    parts.clock.set(start + kOneSecond);
    intake.serialChunkArrived("*" + kShort + ";\r\n");
    EXPECT_DOUBLE_EQ(intake.serialRx.rxTime, start + kOneSecond);
    EXPECT_DOUBLE_EQ(intake.serialRx.prevTime, start);  // kept until the buffer is cleared
    parts.logs.StopUsbLog();

    std::ifstream in(parts.logs.serialPath(), std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    // Only the end of the log is compared, so whatever precedes the last chunk does not matter.
    // The chunk must stand unchanged between ">>" and "<<".
    EXPECT_TRUE(log.str().ends_with("\r\n>>*" + kShort + ";\r\n<<\r\n")) << log.str();
}

TEST_F(SerialStep, FrameArrivingInPiecesTakesTheTimeOfTheChunkThatCompletesIt) {
    const std::string stream = "*" + kLong + ";\r\n*" + kShort + ";\r\n";
    std::vector<DayTime> cutAt;
    for (std::size_t i = 0; i < stream.size(); i += 5) {
        // The clock moves five cycles with each five-byte piece, so every piece has a time of its
        // own. The ";" of the long frame is byte 29 and that of the short one byte 47, which makes
        // their times 0.4 s and 0.72 s after the start.
        parts.clock.set(start + double(i) * kCycle);
        intake.serialChunkArrived(std::string_view(stream).substr(i, 5));
        for (const RawFrame& f : drain()) cutAt.push_back(f.time);
    }
    // Each frame is cut with the chunk that brings its ";": 25..29 and 45..49.
    ASSERT_EQ(cutAt.size(), 2u);
    EXPECT_DOUBLE_EQ(cutAt[0], start + 25 * kCycle);
    EXPECT_DOUBLE_EQ(cutAt[1], start + 45 * kCycle);

    // Only the line end behind the last ";" can be left by now. The flush clears it without making
    // a frame of it.
    EXPECT_EQ(intake.flushSerial(), CutResult::AllCut);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(intake.serialRx.text, "");
}

// The decoder type and the three switches go in, and binary is the form expected to be read.
struct FormCase {
    const char* name;
    bool network;
    DecoderType decoderType;
    bool kestrelBinary, beastBinaryFormat, netBinary;
    bool binary;  // the form that must be read
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class FormChoice : public IntakeFixture, public ::testing::WithParamInterface<FormCase> {};

// The chunk holds one frame of each form and exactly one may come out, so the frame that arrives
// tells which cutter ran. The flush ends the input, so nothing of the other form is still waiting
// when the ring is read.
TEST_P(FormChoice, OptionsSelectTheForm) {
    const FormCase& c = GetParam();
    parts.options.decoderType = c.decoderType;
    parts.options.kestrelBinary = c.kestrelBinary;
    parts.options.beastBinaryFormat = c.beastBinaryFormat;
    parts.options.netBinary = c.netBinary;
    // One frame of each form, neither holding a byte the other form's cutter looks for.
    const std::string binary =
        bytes({0x1A, 0x32, 0, 0, 0, 0, 0, 1, 0x10, 0x02, 0xE1, 0x98, 0x38, 0x5F, 0x09, 0x1B});
    const std::string chunk = binary + "*" + kLong + ";\r\n";
    if (c.network) {
        intake.netChunkArrived(chunk);
        intake.WorkoffNet();
        intake.flushNet();
    } else {
        intake.serialChunkArrived(chunk);
        intake.flushSerial();
    }
    const std::vector<RawFrame> frames = drain();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frameHex(frames[0]), c.binary ? "02E198385F091B" : kLong);
    EXPECT_EQ(frames[0].fromNetwork, c.network ? 1 : 0);
}

// Where one switch decides, the switches that must not matter are set the other way: KestrelText
// has its own switch off and the other two on. NoDecoder and RxControlIsText have all three on and
// still read text. NetworkText would be binary if the Beast settings of the serial side were
// followed.
INSTANTIATE_TEST_SUITE_P(
    Table, FormChoice,
    ::testing::Values(
        FormCase{"NoDecoder", false, DecoderType::None, true, true, true, false},
        FormCase{"KestrelText", false, DecoderType::Kestrel, false, true, true, false},
        FormCase{"KestrelBinary", false, DecoderType::Kestrel, true, false, false, true},
        FormCase{"BeastText", false, DecoderType::Beast, true, false, true, false},
        FormCase{"BeastBinary", false, DecoderType::Beast, false, true, false, true},
        FormCase{"RxControlIsText", false, DecoderType::RxControl, true, true, true, false},
        FormCase{"NetworkText", true, DecoderType::Beast, false, true, false, false},
        FormCase{"NetworkBinary", true, DecoderType::None, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BurstCase {
    const char* name;
    bool network, binary;
};

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class Burst : public IntakeFixture, public ::testing::WithParamInterface<BurstCase> {
  protected:
    // The base SetUp comes first because it sets the clock. Both binary switches follow the case,
    // so the form is right whichever channel is used.
    void SetUp() override {
        IntakeFixture::SetUp();
        parts.options.decoderType = DecoderType::Beast;
        parts.options.beastBinaryFormat = GetParam().binary;
        parts.options.netBinary = GetParam().binary;
    }
    // Adds whole frames numbered from 1 until size is reached, so the burst may exceed it by part
    // of a frame. For 50,000 bytes this gives 1563 text lines or 2083 binary frames.
    std::string makeBurst(std::size_t size, int& count) {
        std::string burst;
        count = 0;
        while (burst.size() < size) {
            ++count;
            burst += GetParam().binary ? binaryFrame(count) : textLine(count);
        }
        return burst;
    }
    // One main cycle: the intake step, then the decoder empties the ring.
    CutResult cycle(std::string_view chunk, std::vector<RawFrame>& taken) {
        // The clock advances before the chunk arrives, and the ring is emptied after the intake
        // step. One call can therefore deliver no more than one ring of 1023 frames, and the next
        // starts with an empty ring.
        parts.clock.set(parts.clock.now() + kCycle);
        CutResult result;
        if (GetParam().network) {
            intake.netChunkArrived(chunk);
            result = intake.WorkoffNet();
        } else {
            result = intake.serialChunkArrived(chunk);
        }
        for (const RawFrame& f : drain()) taken.push_back(f);
        return result;
    }
    // The buffer frames are cut from, which also carries the count of dropped bytes. Network
    // chunks wait in netIn first.
    TrxString& rx() { return GetParam().network ? intake.netRx : intake.serialRx; }
};

TEST_P(Burst, BurstOf50000BytesInOneReadLosesNoFrame) {
    int count = 0;
    const std::string burst = makeBurst(50000, count);
    ASSERT_GT(count, 1100);  // more than the ring holds

    std::vector<RawFrame> taken;
    // The intake must stop at the full ring and keep the remaining bytes, not push on and displace
    // frames. Of 1563 text lines, 540 are left for the next cycle; of 2083 binary frames, 1060 are
    // left for two more.
    EXPECT_EQ(cycle(burst, taken), CutResult::RingFull);
    EXPECT_EQ(taken.size(), 1023u);
    // Empty chunks let the intake go on with what it kept. The limit of 10 only ends the loop
    // should RingFull never clear.
    for (int i = 0; i < 10 && cycle("", taken) == CutResult::RingFull; ++i) {
    }
    if (GetParam().network)
        intake.flushNet();
    else
        intake.flushSerial();
    // Collects what the flush has pushed, a frame the cutter may have held back until the end of
    // the input.
    for (const RawFrame& f : drain()) taken.push_back(f);

    ASSERT_EQ(taken.size(), std::size_t(count));
    // Frame i must carry number i + 1, so this finds a lost, repeated or misplaced frame as well
    // as a damaged one.
    for (int i = 0; i < count; ++i) ASSERT_EQ(frameHex(taken[i]), expectedHex(i + 1)) << i;
    // Nothing but the zero-time line of the binary form.
    EXPECT_EQ(parts.memo1.count(), GetParam().binary ? 1u : 0u);
    EXPECT_EQ(memoLinesStartingWith("###"), 0);
}

TEST_P(Burst, EndlessGarbageStaysBounded) {
    uint32_t seed = 12345;
    std::string chunk(64 * 1024, '\0');
    std::vector<RawFrame> taken;
    for (int round = 0; round < 64; ++round) {  // 4 MiB
        for (char& c : chunk) {
            // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same garbage
            // in every run. The top byte is used because the low bits of such a generator repeat
            // after short periods.
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        cycle(chunk, taken);
        // A long binary frame takes 23 bytes with nothing doubled and 2 + 2 * 21 = 44 with every
        // byte after the head doubled. The bound has to hold after each round, not just at the
        // end.
        ASSERT_LE(rx().text.size(), GetParam().binary ? 23u + 44u : 42u);
    }
    EXPECT_EQ(memoLinesStartingWith("###"), 0);
}

TEST_P(Burst, BacklogPastTheLimitLosesItsOldestBytesAndSaysSoOnce) {
    // Far more than the bound arrives while the decoder takes nothing.
    int count = 0;
    // The same block is sent each time, so the numbers start again at 1 and the last frame of the
    // whole input is number count.
    const std::string block = makeBurst(256 * 1024, count);
    for (int i = 0; i < 16; ++i) {  // 4 MiB
        if (GetParam().network)
            intake.netChunkArrived(block);
        else
            intake.serialChunkArrived(block);
    }
    // No WorkoffNet runs in the loop above, so network bytes are still in netIn, whereas serial
    // ones have gone straight to the receive buffer.
    const std::string& waiting = GetParam().network ? intake.netIn : intake.serialRx.text;
    EXPECT_LE(waiting.size(), Intake::kBufferLimit);
    EXPECT_GT(rx().droppedBytes, int64_t(2 * Intake::kBufferLimit));
    // The clock stands still during the loop, so the many drops that follow the first add no
    // further line.
    EXPECT_EQ(memoLinesStartingWith(GetParam().network ? "### network input overflow"
                                                       : "### serial input overflow"),
              1);

    // The newest frames are the ones kept: the last one sent arrives.
    std::vector<RawFrame> taken;
    // Empties the ring before the cycles start. On the serial channel it already holds the
    // earliest frames, cut while the blocks came in.
    for (const RawFrame& f : drain()) taken.push_back(f);
    for (int i = 0; i < 1000 && cycle("", taken) == CutResult::RingFull; ++i) {
    }
    if (GetParam().network)
        intake.flushNet();
    else
        intake.flushSerial();
    for (const RawFrame& f : drain()) taken.push_back(f);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(frameHex(taken.back()), expectedHex(count));
}

TEST_P(Burst, LastingOverflowIsSaidWithItsTrueCountEveryTenSeconds) {
    // Frames while the decoder takes none: once the ring is full they pile up.
    int count = 0;
    const std::string burst = makeBurst(Intake::kBufferLimit + 100000, count);
    auto arrive = [&] {
        if (GetParam().network)
            intake.netChunkArrived(burst);
        else
            intake.serialChunkArrived(burst);
    };
    // Picks out the overflow lines only, as Memo1 can hold others, such as the zero-time line of
    // the binary form.
    auto overflowLines = [&] {
        std::vector<std::string> lines;
        for (const auto& line : parts.memo1.lines())
            if (line.starts_with("###")) lines.push_back(line);
        return lines;
    };
    const std::string head =
        std::string("### ") + (GetParam().network ? "network" : "serial") + " input overflow, ";
    arrive();
    const int64_t first = rx().droppedBytes;
    ASSERT_GT(first, 0);
    for (int i = 0; i < 5; ++i) arrive();
    // The single line gives the count of the first drop. The five later bursts come at the same
    // clock time and are counted silently.
    EXPECT_EQ(overflowLines(),
              std::vector<std::string>{head + std::to_string(first) + " bytes dropped"});

    // Ten seconds later the intake says what was dropped since, whether or not the
    // overflow goes on.
    const int64_t all = rx().droppedBytes;
    // The buffer is already at its limit and nothing is taken from it, so each further burst
    // pushes out exactly as many bytes as it brings.
    EXPECT_EQ(all - first, 5 * int64_t(burst.size()));
    parts.clock.advanceSeconds(10);
    std::vector<RawFrame> taken;
    // An empty chunk is enough to bring the overdue line: it depends on the time passed and on
    // unreported drops, not on a new overflow.
    cycle("", taken);
    const std::vector<std::string> lines = overflowLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], head + std::to_string(all - first) + " more bytes dropped (" +
                            std::to_string(all) + " in all)");
    parts.clock.advanceSeconds(60);
    cycle("", taken);
    EXPECT_EQ(overflowLines().size(), 2u);  // nothing more was dropped
}

INSTANTIATE_TEST_SUITE_P(Table, Burst,
                         ::testing::Values(BurstCase{"SerialText", false, false},
                                           BurstCase{"SerialBinary", false, true},
                                           BurstCase{"NetworkText", true, false},
                                           BurstCase{"NetworkBinary", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
