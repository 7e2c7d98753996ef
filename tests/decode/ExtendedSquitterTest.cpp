// Extended squitters through the frame decoder: identification, altitude, velocity, the
// air/ground state and what goes to the decoded-data server.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "SquitterFrames.h"
#include "decode/ExtendedSquitter.h"

namespace aerotrace::test {
namespace {

// The record keeps headings in radians, while the expected values here are in degrees from north,
// negative to the west: the published 243.98 degrees is expected as 243.98 - 360 = -116.02.
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

// The frame decoder appends its own fields (the capability) after the squitter's texts.
bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

using ExtendedSquitter = SquitterStation;

// The callsign keeps all eight characters, so KLM1023 is stored with a trailing space and the text
// adds two more after it.
TEST_F(ExtendedSquitter, PublishedIdentificationGivesTheCallsign) {
    const std::string line = Feed(FrameFromHex("8D4840D6202CC371C32CE0576098"));
    EXPECT_TRUE(Contains(line, "Id:KLM1023   ")) << line;
    EXPECT_EQ(Plane(0x4840D6).ident, "KLM1023 ");
    EXPECT_EQ(parts.decoder.context().serverType, 1);
    EXPECT_EQ(server.idMessages, 1);
}

// The identification goes to the server when it differs from the stored one, not with each frame:
// the first ABC123 sends it, the same frame a second later sends nothing, and ABC124 brings the
// count to 2. The message names the aircraft by its slot in the plane table, not by its address.
TEST_F(ExtendedSquitter, AChangedIdentReachesTheServerOnce) {
    const Frame abc = Squitter(0x3C6586, IdentificationMe(4, "ABC123  "));
    Feed(abc);
    EXPECT_EQ(Plane(0x3C6586).ident, "ABC123  ");
    EXPECT_EQ(server.idMessages, 1);
    EXPECT_EQ(server.lastIdSlot, parts.planes.FindPlane(0x3C6586));
    FeedAfter(1, abc);
    EXPECT_EQ(server.idMessages, 1);
    FeedAfter(1, Squitter(0x3C6586, IdentificationMe(4, "ABC124  ")));
    EXPECT_EQ(Plane(0x3C6586).ident, "ABC124  ");
    EXPECT_EQ(server.idMessages, 2);
}

// A bad character does not discard the callsign. Each one takes a question mark in its own place,
// so the eight codes become ?, A, B, C, ?, ?, 0 and a space; that text is stored as well as shown,
// and badChar is raised.
TEST_F(ExtendedSquitter, CharactersOutsideTheAlphabetShowAsQuestionMarks) {
    // codes 0 and 63 are no characters; 27 ('[' in ASCII order) neither
    const std::string line =
        Feed(Squitter(0x3C6586, IdentificationMe(1, {0, 1, 2, 3, 63, 27, 48, 32})));
    EXPECT_TRUE(Contains(line, "Id:?ABC??0   ")) << line;
    EXPECT_EQ(Plane(0x3C6586).ident, "?ABC??0 ");
    EXPECT_TRUE(parts.decoder.context().badChar);
}

// The -10 in headingDeg is a marker compared exactly, not an angle, so no case can expect a real
// heading of -10 degrees. `me` counts only when `frame` is null.
struct VelocityCase {
    const char* name;
    const char* frame;  // a published frame, or null for `me`
    Me me;
    const char* text;   // the velocity text of the decoded line; "" for none
    double speed;       // knots stored (the record starts at 0)
    double headingDeg;  // stored heading; -10 rad when none
    int verticalRate;   // stored
};

class VelocityMessages : public SquitterStation,
                         public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(VelocityMessages, DecodeSpeedHeadingAndRate) {
    const VelocityCase& c = GetParam();
    const Frame frame = c.frame ? FrameFromHex(c.frame) : Squitter(0x4CA123, c.me);
    // The address is read back from bytes 1 to 3, high byte first, so that published and built
    // frames find their record in the same way.
    const uint32_t address = uint32_t(frame[1]) << 16 | frame[2] << 8 | frame[3];
    const std::string line = Feed(frame);
    const PlaneRecord& p = Plane(address);
    // An empty text demands that the line holds no velocity at all, so a partly decoded message
    // fails too.
    if (*c.text) {
        EXPECT_TRUE(Contains(line, c.text)) << line;
        EXPECT_EQ(parts.decoder.context().serverType, 4);
    } else {
        EXPECT_EQ(line.find("V="), std::string::npos) << line;
    }
    // The text shows whole knots while the record keeps the fraction, 141 against 141.42, hence
    // the tolerance.
    EXPECT_NEAR(p.speed, c.speed, 0.05);
    if (c.headingDeg == -10)
        EXPECT_EQ(p.heading, kUnknownHeading);
    else
        EXPECT_NEAR(p.heading * kDegPerRad, c.headingDeg, 0.01);
    EXPECT_EQ(p.verticalRate, c.verticalRate);
}

// Speed and rate fields count from 1, with 0 for no information. South-east: 101 and 101 give 100
// kt each way, so sqrt(100² + 100²) = 141.42. Subtype 2 counts in steps of 4 kt: 1023 gives 1022 *
// 4 = 4088 each way, 5781.3 together. An airspeed heading is in 1/1024 of a turn, so 512 is 180
// degrees; a rate step is 64 ft/min, so 511 gives 510 * 64 = 32640. A message without components
// or a valid heading stores nothing, not even its rate: code 20 would otherwise have left -1216.
INSTANTIATE_TEST_SUITE_P(
    Table, VelocityMessages,
    ::testing::Values(
        // published: 159 kt on 182.88 degrees, 832 ft/min down; airspeed 375 kt on 243.98
        VelocityCase{"published_ground_speed",
                     "8D485020994409940838175B284F",
                     {},
                     "V=159 HD=-177 Var=-832  ",
                     159.20,
                     182.88 - 360,
                     -832},
        VelocityCase{"published_airspeed",
                     "8DA05F219B06B6AF189400CBC33F",
                     {},
                     "V=375 HD=-116 Var=-2304  ",
                     375,
                     243.98 - 360,
                     -2304},
        VelocityCase{"south_east", nullptr, GroundVelocityMe(1, 0, 101, 1, 101, 0, 0),
                     "V=141 HD=135 Var=0  ", 141.42, 135, 0},
        VelocityCase{"no_components", nullptr, GroundVelocityMe(1, 0, 0, 0, 0, 1, 20), "", 0, -10,
                     0},
        VelocityCase{"supersonic_units_of_4", nullptr, GroundVelocityMe(2, 0, 2, 0, 1, 0, 0),
                     "V=4 HD=90 Var=0  ", 4, 90, 0},
        VelocityCase{"heading_not_valid", nullptr, AirspeedMe(3, 0, 512, 251, 0, 30), "", 0, -10,
                     0},
        VelocityCase{"airspeed_south", nullptr, AirspeedMe(3, 1, 512, 251, 0, 2),
                     "V=250 HD=180 Var=64  ", 250, 180, 64},
        VelocityCase{"supersonic_airspeed", nullptr, AirspeedMe(4, 1, 256, 3, 0, 0),
                     "V=8 HD=90 Var=0  ", 8, 90, 0},
        VelocityCase{"rate_code_1_is_level", nullptr, GroundVelocityMe(1, 1, 11, 0, 1, 1, 1),
                     "V=10 HD=-90 Var=0  ", 10, -90, 0},
        VelocityCase{"other_subtype", nullptr, GroundVelocityMe(5, 0, 101, 0, 101, 0, 30), "", 0,
                     -10, 0},
        // every field at its largest: no overflow, a finite speed and heading
        VelocityCase{"largest_fields", nullptr, GroundVelocityMe(2, 1, 1023, 1, 1023, 1, 511),
                     "V=5781 HD=-135 Var=-32640  ", 5781.3, -135, -32640}),
    [](const auto& info) { return std::string(info.param.name); });

// Speed and heading follow the last velocity message of either kind, also when a ground
// velocity repeats the one before an airspeed message, or the same values come supersonic.
TEST_F(ExtendedSquitter, RepeatedGroundVelocityStillFollowsTheLastMessage) {
    const Me ground = GroundVelocityMe(1, 0, 101, 1, 101, 0, 0);  // 141 kt south-east
    const Me airspeed = AirspeedMe(3, 1, 512, 251, 0, 2);         // 250 kt south
    const struct {
        Me me;
        double speed, headingDeg;
    } steps[] = {{ground, 141.42, 135},
                 {ground, 141.42, 135},
                 {airspeed, 250, 180},
                 {ground, 141.42, 135},
                 {GroundVelocityMe(2, 0, 101, 1, 101, 0, 0), 565.69, 135}};  // 4 kt a step
    // The fourth step has the same fields as the second, so a decoder that skipped unchanged
    // ground fields would still hold 250 kt and 180 degrees there. The last step differs from the
    // fourth in the subtype alone: 100 steps of 4 kt are 400 kt each way, 565.69 together.
    for (const auto& step : steps) {
        Feed(Squitter(0x4CA124, step.me));
        const PlaneRecord& p = Plane(0x4CA124);
        EXPECT_NEAR(p.speed, step.speed, 0.05);
        EXPECT_NEAR(p.heading * kDegPerRad, step.headingDeg, 0.01);
    }
}

// Which extended squitters reach the ME decoder: DF17, DF18 with CF 0, 2 (fine TIS-B) and 6,
// DF19 with AF 0.
TEST_F(ExtendedSquitter, TisBAndMilitarySquittersAreDecodedLikeAdsB) {
    // low3 fills the three bits after the format in the first byte: the capability for DF17, CF
    // for DF18 and AF for DF19.
    struct Case {
        int df, low3;
        bool decoded;
    } cases[] = {{17, 5, true},  {18, 0, true},  {18, 2, true}, {18, 6, true},
                 {18, 3, false}, {18, 1, false}, {19, 0, true}, {19, 1, false}};
    uint32_t address = 0x600000;
    for (const Case& c : cases) {
        const Me velocity = GroundVelocityMe(1, 0, 101, 0, 101, 0, 5);
        // A new address for each case keeps a velocity stored by an earlier one from passing for
        // its own. Rate code 5 gives (5 - 1) * 64 = 256.
        const std::string line = Feed(Squitter(++address, velocity, c.df, c.low3));
        EXPECT_EQ(Contains(line, "V=141 HD=45 Var=256  "), c.decoded)
            << "DF" << c.df << "/" << c.low3 << ": " << line;
        // A slot at or above capacity() counts as no record. A squitter that is not decoded may
        // still have a record, but its speed must then be untouched.
        const int slot = parts.planes.FindPlane(address);
        if (c.decoded) {
            ASSERT_LT(slot, parts.planes.capacity());
            EXPECT_EQ(parts.decoder.context().serverType, 4);
        } else if (slot < parts.planes.capacity()) {
            EXPECT_EQ(parts.planes[slot].speed, 0) << "DF" << c.df << "/" << c.low3;
        }
    }
}

// Rate code 11 stores (11 - 1) * 64 = 640. The second message gives a new speed, 200 kt east, but
// no rate; its text then reports the stored 640 rather than 0.
TEST_F(ExtendedSquitter, RateCodeZeroKeepsTheStoredRate) {
    Feed(Squitter(0x4CA123, GroundVelocityMe(1, 0, 101, 0, 101, 0, 11)));
    EXPECT_EQ(Plane(0x4CA123).verticalRate, 640);
    const std::string line =
        FeedAfter(1, Squitter(0x4CA123, GroundVelocityMe(1, 0, 201, 0, 1, 1, 0)));
    EXPECT_TRUE(Contains(line, "V=200 HD=90 Var=640  ")) << line;
    EXPECT_EQ(Plane(0x4CA123).verticalRate, 640);
}

// The second message turns the heading to 256/1024 of a turn, 90 degrees, but has no airspeed, so
// the text pairs the new heading with the 300 kt stored before.
TEST_F(ExtendedSquitter, AirspeedZeroKeepsTheStoredSpeed) {
    Feed(Squitter(0x4CA123, AirspeedMe(3, 1, 0, 301, 0, 0)));
    const std::string line = FeedAfter(1, Squitter(0x4CA123, AirspeedMe(3, 1, 256, 0, 0, 0)));
    EXPECT_TRUE(Contains(line, "V=300 HD=90 Var=0  ")) << line;
}

// One position message of a pair sets the altitude but gives no position, so the line shows a star
// and the server type stays 0. The other half completes the pair, and the type becomes 3.
TEST_F(ExtendedSquitter, PositionMessagesSetTheAltitudeAndTheAirGroundState) {
    // odd first, the even one 2 s later: the published pair of 40621D
    std::string line = Feed(FrameFromHex("8D40621D58C386435CC412692AD6"));
    EXPECT_TRUE(Contains(line, "38000ft  *  ")) << line;
    EXPECT_EQ(parts.decoder.context().serverType, 0);
    line = FeedAfter(2, FrameFromHex("8D40621D58C382D690C8AC2863A7"));
    EXPECT_TRUE(Contains(line, "38000ft  B:52.2572  L:3.9194 Rc<185m  ")) << line;
    EXPECT_EQ(parts.decoder.context().serverType, 3);
    // A reference, not a copy: the checks after the later feeds read the updated record through
    // it.
    PlaneRecord& p = Plane(0x40621D);
    EXPECT_EQ(p.altitude, 38000);
    EXPECT_TRUE(p.airborne);

    Feed(SurfaceAt(0x40621D, 52.3, 4.76, false));
    EXPECT_FALSE(p.airborne);
    EXPECT_EQ(p.altitude, 38000);  // a surface message carries none
    Feed(AirborneAt(0x40621D, 52.3, 4.76, false, 1000));
    EXPECT_TRUE(p.airborne);
    EXPECT_EQ(p.altitude, 1000);
}

// The first message stores a valid altitude, so the check at the end can tell a kept value from
// one that was never set.
TEST_F(ExtendedSquitter, AnInvalidAltitudeIsShownAndNotStored) {
    Feed(AirborneAt(0x4CA123, 50.1, 8.6, false, 12000));
    // code 0: no altitude information
    const std::string line = FeedAfter(
        1, Squitter(0x4CA123, AirbornePositionMe(
                                  11, 0, true, cpr::Encode(50.1, 8.6, true, cpr::Kind::Airborne))));
    EXPECT_NE(line.find("invalid ft  "), std::string::npos) << line;
    EXPECT_EQ(Plane(0x4CA123).altitude, 12000);
}

// Each tail is matched directly after the longitude, so the two bare spaces for type codes 18 and
// 22 prove that a position comes without any radius. New addresses make each message the first of
// its aircraft.
TEST_F(ExtendedSquitter, ContainmentRadiusFollowsTheTypeCode) {
    struct Case {
        int tc;
        const char* tail;
    } cases[] = {{9, " Rc<8m  "},      {10, " Rc<25m  "}, {13, " Rc<1111m  "},
                 {17, " Rc<37040m  "}, {18, "  "},        {22, "  "}};
    parts.options.allAirTargetsWithin180NM = true;  // one message is enough
    uint32_t address = 0x500000;
    for (const Case& c : cases) {
        const std::string line = Feed(AirborneAt(++address, 50.1, 8.6, false, 12000, c.tc));
        ASSERT_NE(line.find("B:50.1000  L:8.6000"), std::string::npos) << c.tc << " " << line;
        EXPECT_TRUE(Contains(line, std::string("L:8.6000") + c.tail)) << c.tc << " " << line;
    }
}

// Messages that carry nothing kept, and modes that are not decoded, leave the record alone.
TEST_F(ExtendedSquitter, UndecodedMessagesChangeNothing) {
    // DecodeME is called directly here, with a context filled by hand, so the line holds only what
    // the ME decoder writes. The copy of the record taken first is what the later state is
    // compared with.
    const int slot = parts.planes.NewPlane(0x4CA123);
    const PlaneRecord before = parts.planes[slot];
    for (int tc : {23, 24, 28, 31}) {
        FrameContext ctx;
        const Frame f =
            Squitter(0x4CA123, MeWriter().put(tc, 5).put(1, 3).put(0xFFFFFFFF, 32).done());
        std::memcpy(ctx.frame.data, f.data(), f.size());
        ctx.slot = slot;
        DecodeME(SquitterMode::AdsB, ctx, parts.planes, parts.cpr);
        EXPECT_EQ(ctx.line, "") << tc;
        EXPECT_EQ(ctx.serverType, 0) << tc;
    }
    // One valid velocity frame serves all the remaining calls. It must give nothing in the coarse
    // TIS-B mode, and nothing without a slot (-1) even in the ADS-B mode.
    FrameContext ctx;
    const Frame velocity = Squitter(0x4CA123, GroundVelocityMe(1, 0, 101, 0, 101, 0, 5));
    std::memcpy(ctx.frame.data, velocity.data(), velocity.size());
    ctx.slot = slot;
    DecodeME(SquitterMode::CoarseTisB, ctx, parts.planes, parts.cpr);
    EXPECT_EQ(ctx.line, "");
    ctx.slot = -1;
    DecodeME(SquitterMode::AdsB, ctx, parts.planes, parts.cpr);
    EXPECT_EQ(ctx.line, "");
    const PlaneRecord& after = parts.planes[slot];
    EXPECT_EQ(after.speed, before.speed);
    EXPECT_EQ(after.heading, before.heading);
    EXPECT_EQ(after.verticalRate, before.verticalRate);
    EXPECT_EQ(after.altitude, before.altitude);
    EXPECT_EQ(after.ident, before.ident);

    // fine TIS-B is decoded like ADS-B
    ctx.slot = slot;
    // This also shows that the frame itself was good, so the silence before came from the mode and
    // the missing slot.
    DecodeME(SquitterMode::FineTisB, ctx, parts.planes, parts.cpr);
    EXPECT_EQ(ctx.line, "V=141 HD=45 Var=256  ");
}

TEST_F(ExtendedSquitter, MainLogNamesTheMessage) {
    parts.options.mainLogEnabled = true;
    parts.logs.StartLog();
    Feed(Squitter(0x4CA123, GroundVelocityMe(1, 0, 101, 0, 101, 0, 5)));
    Feed(Squitter(0x4CA123, MeWriter().put(24, 5).put(3, 3).done()));
    Feed(Squitter(0x4CA123, IdentificationMe(4, "ABC123  ")));
    // Taken while the log still runs, so the test does not depend on what mainPath() gives after
    // StopLog().
    const std::string path = parts.logs.mainPath();
    parts.logs.StopLog();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Airb. Velocity   V=141 HD=45 Var=256  "), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("??24-3 "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Identification   Id:ABC123    "), std::string::npos) << text.str();
}

// Frames of every type code with arbitrary contents: nothing crashes, and nothing stored is
// not a number or off the globe.
TEST_F(ExtendedSquitter, ArbitraryContentsKeepTheRecordSane) {
    parts.options.allAirTargetsWithin180NM = true;
    parts.options.allSurfaceTargetsWithin45NM = true;
    uint32_t seed = 12345;
    // The unsigned product wraps modulo 2^32, so the sequence is the same in every run. The top
    // byte is used below because the low bits of such a generator repeat after short periods.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        Me me;
        for (auto& b : me) b = uint8_t(next() >> 24);
        // The type code cycles through all 32 values while the low three bits stay random. As 7
        // and 32 share no factor, each of the seven addresses meets each type code, once in 224
        // messages.
        me[0] = uint8_t((i % 32) << 3 | (me[0] & 7));
        parts.clock.advanceSeconds(0.3);
        Feed(Squitter(0x400000 + (i % 7), me));
    }
    // maxSlot() is itself a slot to check, hence the <=; unused slots are skipped.
    for (int slot = 0; slot <= parts.planes.maxSlot(); ++slot) {
        const PlaneRecord& p = parts.planes[slot];
        if (!p.used) continue;
        EXPECT_TRUE(std::isfinite(p.latitude) && std::fabs(p.latitude) <= 90) << p.latitude;
        EXPECT_TRUE(std::isfinite(p.longitude) && std::fabs(p.longitude) <= 180) << p.longitude;
        EXPECT_TRUE(std::isfinite(p.speed));
        EXPECT_TRUE(std::isfinite(p.heading));
        EXPECT_GE(p.positionQuality, -5);
        EXPECT_LE(p.positionQuality, 5);
    }
}

}  // namespace
}  // namespace aerotrace::test
