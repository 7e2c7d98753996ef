// Every frame takes the time of its own arrival, however long the stream stays quiet behind
// it: an even/odd position pair is paired by the times its two frames arrived, not by when
// the next frame came.
#include <gtest/gtest.h>

#include "IntakeFixture.h"
#include "sim/FrameBuilder.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

constexpr uint32_t kAddress = 0x3C6586;
constexpr double kTicksPerSecond = 12e6;

std::string textForm(const frames::Frame& f) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s = "*";
    for (int i = 0; i < f.length; ++i) {
        s.push_back(kHex[f.data[i] >> 4]);
        s.push_back(kHex[f.data[i] & 15]);
    }
    return s + ";\r\n";
}

// The binary form with the tag of the 12 MHz clock at `seconds`, 0x1A bytes doubled.
std::string binaryForm(const frames::Frame& f, double seconds) {
    const auto ticks = uint64_t(seconds * kTicksPerSecond);
    std::string body;
    for (int shift = 40; shift >= 0; shift -= 8) body.push_back(char(ticks >> shift));
    body.push_back(char(0x80));  // signal level
    body.append(reinterpret_cast<const char*>(f.data), std::size_t(f.length));
    std::string s = "\x1A\x33";
    for (char c : body) {
        s.push_back(c);
        if (c == '\x1A') s.push_back(c);
    }
    return s;
}

struct PairCase {
    const char* name;
    bool binary, network;
    double pairApart;  // seconds between the even and the odd frame
    double nextAfter;  // seconds from the odd frame to the next frame of the stream
    bool position;     // the pair gives a position
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairTiming : public IntakeFixture, public ::testing::WithParamInterface<PairCase> {
  protected:
    void SetUp() override {
        IntakeFixture::SetUp();
        parts.options.decoderType = DecoderType::Beast;
        parts.options.beastBinaryFormat = GetParam().binary;
        parts.options.netBinary = GetParam().binary;
    }
    // One main cycle at `seconds` after the start in which `frame` arrives: the intake step
    // of the channel under test, then the decoder.
    void arrive(const frames::Frame& frame, double seconds) {
        parts.clock.set(start + seconds * kOneSecond);
        const std::string chunk =
            GetParam().binary ? binaryForm(frame, 100 + seconds) : textForm(frame);
        if (GetParam().network) {
            intake.netChunkArrived(chunk);
            intake.WorkoffNet();
        } else {
            intake.serialChunkArrived(chunk);
        }
        parts.decoder.Decode();
    }
};

TEST_P(PairTiming, PairIsJudgedByTheArrivalOfItsOwnFrames) {
    const PairCase& c = GetParam();
    const double lat = 50.5, lon = 7.25;
    arrive(frames::ExtendedSquitter(kAddress, 5,
                                    frames::AirbornePositionMe(11, 35000, lat, lon, false)),
           0);
    arrive(frames::ExtendedSquitter(kAddress, 5,
                                    frames::AirbornePositionMe(11, 35000, lat, lon, true)),
           c.pairApart);
    arrive(frames::ExtendedSquitter(0x4840D6, 5, frames::IdentificationMe(4, 0, "KLM1023")),
           c.pairApart + c.nextAfter);

    const int slot = parts.planes.FindPlane(kAddress);
    ASSERT_LT(slot, parts.planes.capacity());
    const PlaneRecord& p = parts.planes[slot];
    if (c.position) {
        EXPECT_NEAR(p.latitude, lat, 0.01);
        EXPECT_NEAR(p.longitude, lon, 0.01);
        EXPECT_NE(p.lastPositionTime, 0);
    } else {
        EXPECT_EQ(p.lastPositionTime, 0);
    }
    EXPECT_EQ(memoLinesStartingWith("adjust 0-time"), 0);
}

// Two frames 2 s apart make a pair even when the next frame comes a minute later; two 11 s
// apart do not, even when the next one follows at once.
INSTANTIATE_TEST_SUITE_P(
    Table, PairTiming,
    ::testing::Values(PairCase{"SerialText2sThenQuiet", false, false, 2, 60, true},
                      PairCase{"SerialText11sThenBusy", false, false, 11, 1, false},
                      PairCase{"SerialBinary2sThenQuiet", true, false, 2, 60, true},
                      PairCase{"SerialBinary11sThenBusy", true, false, 11, 1, false},
                      PairCase{"NetworkText2sThenQuiet", false, true, 2, 60, true},
                      PairCase{"NetworkText11sThenBusy", false, true, 11, 1, false},
                      PairCase{"NetworkBinary2sThenQuiet", true, true, 2, 60, true},
                      PairCase{"NetworkBinary11sThenBusy", true, true, 11, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
