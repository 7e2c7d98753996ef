// Frames built as a transponder sends them must read back, through the station's own
// decoder, as what went in.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>

#include "SimTestSupport.h"
#include "decode/Altitude.h"
#include "sim/FrameBuilder.h"
#include "station/Station.h"

using namespace aerotrace;
using namespace aerotrace::frames;

namespace {

// Builds frames and reads them back with the station's own decoding. The FrameBuilderCodes tests
// compare single encoders with the matching decoder functions or with fixed values. The
// BuiltFrames tests pass whole frames through intake and decoder and look for a text in the line
// that appears in memo2. The station remembers aircraft and its time moves on with each frame, so
// the order of frames within a test matters. The builders take degrees, while the view wants
// radians, which is what kDeg is for.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class BuiltFrames : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Declared after dir because its folder comes from there; it is also destroyed first, while
    // the folder still exists.
    Station station{256, dir.path().toStdString() + "/"};
    DayTime now = makeDayTime(2024, 5, 1, 12, 0, 0);

    // The receiver position is the reference for surface positions. A test with aircraft elsewhere
    // sets its own.
    void SetUp() override { station.view.NewReceiverPosition(51.0 * kDeg, 6.0 * kDeg); }

    // The decoded line of the frame, or "" when it gave none.
    std::string decode(const Frame& frame, double secondsLater = 0.5) {
        // Time only moves forward, and the station's clock and the frame's time stamp get the same
        // value, so each frame arrives as a current one.
        now += secondsLater * kOneSecond;
        station.clock.set(now);
        RawFrame raw;
        // Copies the full buffer for short frames too, so frame.data must be at least as large as
        // raw.data.
        std::memcpy(raw.data, frame.data, sizeof raw.data);
        raw.time = now;
        // The number of lines tells a new line from an old one. Without it a frame that decodes to
        // nothing would return the line of the frame before.
        const std::size_t before = station.memo2.lines().size();
        station.intake.getnextframe(raw);
        station.decoder.Decode();
        const auto& lines = station.memo2.lines();
        return lines.size() > before ? lines.back() : std::string();
    }
};

TEST(FrameBuilderCodes, AltitudeCodesReadBackEveryStepOf25Feet) {
    // 50175 is the last step: 2048 steps of 25 ft, numbered 0 to 2047, start at -1000, and -1000 +
    // 2047 * 25 = 50175.
    for (int altitude = -1000; altitude <= 50175; altitude += 25) {
        // Starts as null, so the comparison with "" also shows that the decoder has set it.
        const char* old = nullptr;
        ASSERT_EQ(AltitudeFromAC12(EncodeAC12(altitude), old), altitude);
        EXPECT_STREQ(old, "");
        const int ac13 = EncodeAC13(altitude);
        // The decoder takes the 13 bits as two bytes, the upper five bits first.
        ASSERT_EQ(AltitudeFromAC13(uint8_t(ac13 >> 8), uint8_t(ac13), old), altitude);
    }
    const char* old = nullptr;
    // between two steps the nearer one; outside the span of the code its end
    EXPECT_EQ(AltitudeFromAC12(EncodeAC12(10012), old), 10000);
    EXPECT_EQ(AltitudeFromAC12(EncodeAC12(10013), old), 10025);
    EXPECT_EQ(AltitudeFromAC12(EncodeAC12(-3000), old), -1000);
    EXPECT_EQ(AltitudeFromAC12(EncodeAC12(60000), old), 50175);
}

TEST(FrameBuilderCodes, SixBitCodesMatchTheAlphabet) {
    for (int code = 0; code < 64; ++code) {
        bool bad = false;
        const char c = SixBitChar(code, bad);
        // Some of the 64 codes stand for no character and can not be read back.
        if (!bad) {
            EXPECT_EQ(SixBitCode(c), code) << c;
        }
    }
    // Lower-case letters get the code of their capitals.
    EXPECT_EQ(SixBitCode('q'), SixBitCode('Q'));
    EXPECT_EQ(SixBitCode('-'), 32);  // outside the alphabet: a blank
}

TEST(FrameBuilderCodes, SurfaceMovementBands) {
    // The pairs sit on both sides of each change of step, and a limit belongs to the band above
    // it. The steps are 0.125 knots up to 1, 0.25 up to 2, 0.5 up to 15, 1 up to 70, 2 up to 100
    // and 5 up to 175. So 14.9 gives 13 + 25 = 38, as 12.9 / 0.5 holds 25 whole steps. From 175 on
    // the code stays 124.
    const struct {
        double knots;
        int code;
    } cases[] = {{0, 1},     {0.124, 1},   {0.125, 2}, {0.99, 8},  {1, 9},   {1.99, 12},
                 {2, 13},    {14.9, 38},   {15, 39},   {69.9, 93}, {70, 94}, {99.9, 108},
                 {100, 109}, {174.9, 123}, {175, 124}, {600, 124}};
    for (const auto& c : cases) EXPECT_EQ(SurfaceMovementCode(c.knots), c.code) << c.knots;
}

TEST(FrameBuilderCodes, ParityCarriesTheOverlayOfEachFormat) {
    const uint32_t address = 0x4B1A2C;
    const struct {
        Frame frame;
        // What is combined with the parity: nothing for a squitter, the interrogator's code for an
        // all-call reply (16 + 20 = 36), the aircraft address for the other replies.
        uint32_t overlay;
    } cases[] = {
        {ExtendedSquitter(address, 5, IdentificationMe(4, 3, "SWR12")), 0},
        {AllCallReply(address, 5, 0), 0},
        {AllCallReply(address, 5, 16 + 20), 36},
        {ShortAirAirReply(address, false, 3, 30000), address},
        {AltitudeReply(address, 0, 0, 0, 30000), address},
        {IdentityReply(address, 0, 0, 0, 01234), address},
        {CommBAltitudeReply(address, 0, 0, 0, 30000, IdentificationRegister("SWR12")), address},
        {CommBIdentityReply(address, 0, 0, 0, 01234, IdentificationRegister("SWR12")), address},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.df());
        // Only the bytes in use are taken, since the parity sits at the end of the frame's length
        // and not of its buffer.
        const simtest::Bytes bytes(c.frame.data, c.frame.data + c.frame.length);
        EXPECT_EQ(c.frame.length, int(simtest::LengthOfFormat(c.frame.df())));
        EXPECT_EQ(simtest::ParityOverlay(bytes), c.overlay);
    }
}

// Known register contents of real replies (registers 4,0, 5,0 and 6,0).
TEST(FrameBuilderCodes, CommBRegistersHoldTheirFields) {
    const auto hex = [](const Field56& f) {
        std::string s;
        // The comma keeps both appends in the loop body: upper half of the byte first, then the
        // lower, 14 digits for the seven bytes.
        for (uint8_t b : f) s += "0123456789ABCDEF"[b >> 4], s += "0123456789ABCDEF"[b & 15];
        return s;
    };
    EXPECT_EQ(hex(TrackAndTurnRegister(2.109375, 114.2578125, 438, 0.125, 424)), "81951536E024D4");
    EXPECT_EQ(hex(HeadingAndSpeedRegister(42.71484375, 252, 0.42, -1920, -1920)), "8F39F91A7E27C4");
    // the altitudes and the pressure setting; this reply had no mode or source bits
    Field56 intention = SelectedVerticalIntentionRegister(3008, 1020.0);
    // Together with the next line this clears the lowest nine bits of the register, so only the
    // fields that the reply held are compared.
    intention[6] = 0;
    intention[5] &= 0xFE;
    EXPECT_EQ(hex(intention), "85E42F31300000");
    // Mirrors the first case: 360 - 114.2578125 = 245.7421875, and the roll changes its sign. The
    // first six digits hold the roll and the track, which are the subject here.
    EXPECT_EQ(hex(TrackAndTurnRegister(-2.109375, 245.7421875, 438, -0.125, 424)).substr(0, 6),
              "FE9AED")
        << "negative roll, track beyond 180 degrees";
}

TEST_F(BuiltFrames, RepliesAndSquittersDecodeToWhatWentIn) {
    const uint32_t a = 0x3C1A4F;
    // the aircraft must be known before replies that overlay its address are placed
    const std::string acquisition = decode(AllCallReply(a, 5, 0));
    EXPECT_NE(acquisition.find("3C1A4F All-call-reply"), std::string::npos) << acquisition;
    EXPECT_NE(acquisition.find("CA:L2-air"), std::string::npos);
    // Interrogator code 0 is left out of the line.
    EXPECT_EQ(acquisition.find("Inter:"), std::string::npos);

    // Squawks are octal literals, so 01234 reads back as "1234". The velocities are given east
    // first, then north: 300 and 400 make a speed of 500 and a heading of atan(300 / 400), about
    // 37 degrees; -100 and -100 make 141 and -135.
    const struct {
        const char* name;
        Frame frame;
        const char* text;
    } cases[] = {
        {"altitude", AltitudeReply(a, 0, 0, 0, 35000), "AC:35000ft  "},
        {"lowest altitude", AltitudeReply(a, 0, 0, 0, -1000), "AC:-1000ft  "},
        {"highest altitude", AltitudeReply(a, 0, 0, 0, 50175), "AC:50175ft  "},
        {"on the ground", AltitudeReply(a, 1, 0, 0, 300), "AC:300ft  FS:ground  "},
        {"emergency squawk", IdentityReply(a, 0, 0, 0, 07700), "ID:7700  "},
        {"squawk", IdentityReply(a, 0, 0, 0, 01234), "ID:1234  "},
        {"Comm-B altitude", CommBAltitudeReply(a, 0, 0, 0, 24000, IdentificationRegister("X")),
         "AC:24000ft  "},
        {"Comm-B identification",
         CommBIdentityReply(a, 0, 0, 0, 04321, IdentificationRegister("DLH4AB")), "ID:4321  MB:20"},
        {"ACAS reply", ShortAirAirReply(a, false, 12, 37000),
         "AC:37000ft  crosslink  Vmax:300..600kts  "},
        {"identification", ExtendedSquitter(a, 5, IdentificationMe(4, 3, "dlh4ab")),
         "Id:DLH4AB    "},
        {"characters outside the alphabet",
         ExtendedSquitter(a, 5, IdentificationMe(4, 1, "D-EABC")), "Id:D EABC   "},
        {"airborne altitude",
         ExtendedSquitter(a, 5, AirbornePositionMe(11, 38000, 50.1, 8.6, false)), "38000ft  "},
        {"velocity south-west, descending",
         ExtendedSquitter(a, 5, AirborneVelocityMe(-100, -100, -1280)),
         "V=141 HD=-135 Var=-1280  "},
        {"velocity north-east, climbing",
         ExtendedSquitter(a, 5, AirborneVelocityMe(300, 400, 2048)), "V=500 HD=37 Var=2048  "},
    };
    for (const auto& c : cases) {
        // All cases use the one aircraft made known above, so a line can be checked for its
        // content alone.
        const std::string line = decode(c.frame);
        EXPECT_NE(line.find(c.text), std::string::npos) << c.name << ": " << line;
    }
}

TEST_F(BuiltFrames, EveryModeACodeReadsBack) {
    const uint32_t a = 0x4B7F1A;
    decode(AllCallReply(a, 5, 0));
    // The bound is octal too: 4096 codes, four digits from 0 to 7 each.
    for (int code = 0; code <= 07777; ++code) {
        char expected[16];
        // Four octal digits with leading zeros, so code 1 is expected as "0001".
        std::snprintf(expected, sizeof expected, "ID:%04o  ", unsigned(code));
        // Steps of 0.01 s keep all 4096 replies within about 41 seconds of station time; the
        // default half second would stretch them over 34 minutes.
        const std::string line = decode(IdentityReply(a, 0, 0, 0, code), 0.01);
        ASSERT_NE(line.find(expected), std::string::npos) << line;
    }
}

TEST_F(BuiltFrames, PositionPairsDecodeToThePosition) {
    // Covers the signs of latitude and longitude, and a place close to 180 degrees, for airborne
    // and surface positions.
    const struct {
        const char* name;
        bool surface;
        double lat, lon;  // the aircraft
        double receiverLat, receiverLon;
    } cases[] = {
        {"airborne north-east", false, 50.1, 8.6, 51, 6},
        {"airborne south-east", false, -33.9, 151.2, -34, 151},
        {"airborne north-west", false, 40.64, -73.78, 41, -74},
        {"airborne near the date line", false, -17.75, 179.95, -18, 179},
        {"surface north-east", true, 51.1, 6.2, 51, 6},
        {"surface south-east", true, -33.9, 151.2, -34, 151},
        {"surface north-west", true, 40.64, -73.78, 41, -74},
    };
    uint32_t address = 0x3C0001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A surface position repeats every 90 degrees, so the receiver must be near the aircraft
        // for the right one to be chosen.
        station.view.NewReceiverPosition(c.receiverLat * kDeg, c.receiverLon * kDeg);
        // A new address for each case, so no frame is paired with one left from the case before.
        ++address;
        const auto me = [&](bool odd) {
            return c.surface ? SurfacePositionMe(6, 12, 90, c.lat, c.lon, odd)
                             : AirbornePositionMe(11, 30000, c.lat, c.lon, odd);
        };
        // The even frame alone is half of a pair, so its line is not looked at; the odd one that
        // follows completes the position. Capability 4 is an aircraft on the ground, 5 one in the
        // air.
        decode(ExtendedSquitter(address, c.surface ? 4 : 5, me(false)));
        const std::string line = decode(ExtendedSquitter(address, c.surface ? 4 : 5, me(true)));
        char expected[64];
        std::snprintf(expected, sizeof expected, "B:%.4f  L:%.4f", c.lat, c.lon);
        EXPECT_NE(line.find(expected), std::string::npos) << line;
    }
}

}  // namespace
