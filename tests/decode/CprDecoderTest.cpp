// Position decoding of one aircraft: pairing, local decoding, surface positions, the trust
// figure, and acceptance into the record and the track.
#include <gtest/gtest.h>

#include <cmath>

#include "SquitterFrames.h"
#include "decode/CprDecoder.h"

namespace aerotrace::test {
namespace {

constexpr uint32_t kAddress = 0x3C6586;

bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

class CprPositions : public SquitterStation {
  protected:
    CprPositions() { parts.portMap.Clear(); }  // no airports unless a test enters some

    // An even and an odd airborne message `apart` seconds apart; the line of the second.
    std::string AirbornePair(double lat, double lon, double apart, bool oddLast = true) {
        Feed(AirborneAt(kAddress, lat, lon, !oddLast));
        return FeedAfter(apart, AirborneAt(kAddress, lat, lon, oddLast));
    }
    std::string SurfacePair(double lat, double lon, double apart) {
        Feed(SurfaceAt(kAddress, lat, lon, false));
        return FeedAfter(apart, SurfaceAt(kAddress, lat, lon, true));
    }
    void ExpectAt(double lat, double lon, double tolerance = 1e-4) {
        const PlaneRecord& p = Plane(kAddress);
        EXPECT_NE(p.lastPositionTime, 0);
        EXPECT_NEAR(p.latitude, lat, tolerance);
        EXPECT_NEAR(p.longitude, lon, tolerance);
    }
    void ExpectNoPosition() {
        const PlaneRecord& p = Plane(kAddress);
        EXPECT_EQ(p.lastPositionTime, 0);
        EXPECT_EQ(p.latitude, 0);
        EXPECT_EQ(p.longitude, 0);
        EXPECT_EQ(p.trackLast, -1);
    }
};

TEST_F(CprPositions, AirbornePairFiveSecondsApartIsDecoded) {
    const std::string line = AirbornePair(50.1, 8.6, 5);
    ExpectAt(50.1, 8.6);
    const PlaneRecord& p = Plane(kAddress);
    EXPECT_EQ(p.positionQuality, 1);
    EXPECT_EQ(p.lastPositionTime, parts.clock.now());
    EXPECT_TRUE(Contains(line, "B:50.1000  L:8.6000 Rc<185m  ")) << line;
    // the track takes the position, the altitude and the frame's time
    ASSERT_EQ(p.trackLast, 0);
    EXPECT_NEAR(p.track[0].latitude * 180 / 3.14159265358979323846, 50.1, 1e-4);
    EXPECT_EQ(p.track[0].altitude(), 30000);
    EXPECT_EQ(p.track[0].payloadTime(), parts.clock.now());
}

TEST_F(CprPositions, PairBeyondTheLimitIsNotDecoded) {
    const std::string line = AirbornePair(50.1, 8.6, 11);
    EXPECT_TRUE(Contains(line, "ft  *  ")) << line;
    EXPECT_EQ(parts.decoder.context().serverType, 0);
    ExpectNoPosition();
    // 10 s is still a pair (the limit counts whole seconds)
    FeedAfter(10.4, AirborneAt(kAddress, 50.1, 8.6, false));
    ExpectAt(50.1, 8.6);
}

TEST_F(CprPositions, SurfacePairsMayBeTwentyFiveSecondsApart) {
    SurfacePair(50.1, 8.6, 25);
    ExpectAt(50.1, 8.6, 2e-5);
    EXPECT_FALSE(Plane(kAddress).airborne);
    EXPECT_EQ(Plane(kAddress).positionQuality, 0);  // surface positions earn no trust
}

TEST_F(CprPositions, ASurfacePairTooFarApartIsNotDecoded) {
    SurfacePair(50.1, 8.6, 26);
    ExpectNoPosition();
}

TEST_F(CprPositions, MessagesOfDifferentKindsDoNotPair) {
    Feed(AirborneAt(kAddress, 50.1, 8.6, false));
    FeedAfter(1, SurfaceAt(kAddress, 50.1, 8.6, true));
    ExpectNoPosition();
}

TEST_F(CprPositions, AZeroLatitudeValueIsNotReceived) {
    // 48 N is a multiple of the even zone's 6 degrees: its even latitude value is 0
    ASSERT_EQ(cpr::Encode(48.0, 8.6, false, cpr::Kind::Airborne).lat, 0);
    AirbornePair(48.0, 8.6, 1);
    ExpectNoPosition();
}

TEST_F(CprPositions, SingleMessagesNeedTheRangeItem) {
    Feed(AirborneAt(kAddress, 50.9, 9.5, false));
    ExpectNoPosition();
    parts.options.allAirTargetsWithin180NM = true;
    const std::string line = FeedAfter(20, AirborneAt(kAddress, 50.9, 9.5, false));
    EXPECT_TRUE(Contains(line, "B:50.9000  L:9.5000")) << line;
    ExpectAt(50.9, 9.5);
    EXPECT_EQ(Plane(kAddress).positionQuality, 0);
}

TEST_F(CprPositions, SingleSurfaceMessagesNeedTheirOwnRangeItem) {
    parts.options.allAirTargetsWithin180NM = true;
    Feed(SurfaceAt(kAddress, 50.03, 8.57, true));
    ExpectNoPosition();
    parts.options.allSurfaceTargetsWithin45NM = true;
    FeedAfter(30, SurfaceAt(kAddress, 50.03, 8.57, true));
    ExpectAt(50.03, 8.57, 2e-5);
}

TEST_F(CprPositions, LaterMessagesAreDecodedAgainstTheLastPosition) {
    AirbornePair(50.1, 8.6, 1);
    // a lone message 40 s later, once the table refresh has forgotten the pair
    PlaneRecord& p = Plane(kAddress);
    p.cprLatEven = p.cprLatOdd = p.cprLonEven = p.cprLonOdd = 0;
    FeedAfter(40, AirborneAt(kAddress, 50.4, 9.1, true));
    ExpectAt(50.4, 9.1);
    EXPECT_EQ(p.positionQuality, 1);  // local results earn no trust
    EXPECT_EQ(p.trackLast, 1);
}

TEST_F(CprPositions, LocalDecodingPrefersThePrediction) {
    AirbornePair(50.1, 8.6, 1);
    PlaneRecord& p = Plane(kAddress);
    p.cprLatEven = p.cprLatOdd = p.cprLonEven = p.cprLonOdd = 0;
    // predicted 1.5 degrees further east: a message from there is within reach of the
    // prediction but a jump from the last position
    p.predicted.latitude = 50.1 * kRadPerDeg;
    p.predicted.longitude = 10.1 * kRadPerDeg;
    p.predicted.setPayloadTime(parts.clock.now());
    FeedAfter(30, AirborneAt(kAddress, 50.1, 10.2, false));
    ExpectAt(50.1, 10.2);
}

TEST_F(CprPositions, LocalDecodingBeyondTheRangeLimitGivesNothing) {
    parts.options.allSurfaceTargetsWithin45NM = true;
    // 60 NM north-east of the receiver, within half a surface zone each way
    Feed(SurfaceAt(kAddress, 50.7, 9.1, false));
    ExpectNoPosition();
}

TEST_F(CprPositions, SurfacePairWithoutAirportTakesThePositionNearestTheReceiver) {
    struct Case {
        double rxLat, rxLon, lat, lon;
    } cases[] = {
        {50.0, 8.0, 50.1, 8.6},         {-34.0, 151.0, -33.9, 151.2},  // southern hemisphere
        {40.0, -74.0, 40.64, -73.78},                                  // western longitudes
        {-22.0, -43.0, -22.81, -43.25}, {1.0, 103.9, 1.36, 103.99},   {64.0, -22.5, 63.98, -22.6},
        {-36.0, 175.0, -37.0, 174.8},   {52.0, 179.5, 52.0, -179.8},  // across the antimeridian
    };
    uint32_t address = 0x700000;
    for (const Case& c : cases) {
        SetReceiver(c.rxLat, c.rxLon);
        Feed(SurfaceAt(++address, c.lat, c.lon, true));
        const std::string line = FeedAfter(2, SurfaceAt(address, c.lat, c.lon, false));
        const PlaneRecord& p = Plane(address);
        EXPECT_NEAR(p.latitude, c.lat, 2e-5) << c.lat << " " << c.lon << ": " << line;
        EXPECT_NEAR(p.longitude, c.lon, 2e-5) << c.lat << " " << c.lon << ": " << line;
        EXPECT_FALSE(p.airborne);
    }
}

// The surface pair of C8200A at Christchurch with its published position 43.48564 S
// 172.53942 E; the frames are rebuilt with a valid parity around the published ME fields.
TEST_F(CprPositions, PublishedSurfacePairInTheSouthernHemisphere) {
    SetReceiver(-43.496, 172.558);
    const Me even = {0x3A, 0xC8, 0xF0, 0x09, 0xBC, 0xDE, 0xF2};
    const Me odd = {0x3A, 0xB8, 0xF5, 0xF8, 0x93, 0x09, 0x6B};
    Feed(Squitter(0xC8200A, even));
    FeedAfter(2, Squitter(0xC8200A, odd));
    const PlaneRecord& p = Plane(0xC8200A);
    EXPECT_NEAR(p.latitude, -43.48564, 1e-4);
    EXPECT_NEAR(p.longitude, 172.53942, 1e-4);
}

using CprAirportIndex = CprPositions;

TEST_F(CprAirportIndex, OneAirportNamesTheQuadrantWhateverTheReceiver) {
    struct Case {
        double lat, lon;
    } cases[] = {
        {50.1, 98.6},  // one quarter east of the receiver's
        {50.1, -81.4},
        {-33.9, 151.2},  // southern hemisphere, another zone count
        {-12.02, -77.11},
    };
    uint32_t address = 0x710000;
    for (const Case& c : cases) {
        parts.portMap.Clear();
        ASSERT_TRUE(parts.portMap.Mark(c.lon, c.lat));
        Feed(SurfaceAt(++address, c.lat, c.lon, false));
        FeedAfter(3, SurfaceAt(address, c.lat, c.lon, true));
        const PlaneRecord& p = Plane(address);
        EXPECT_NEAR(p.latitude, c.lat, 2e-5) << c.lat << " " << c.lon;
        EXPECT_NEAR(p.longitude, c.lon, 2e-5) << c.lat << " " << c.lon;
    }
}

TEST_F(CprAirportIndex, AirportsAtSeveralCandidatesLeaveTheChoiceToTheReceiver) {
    ASSERT_TRUE(parts.portMap.Mark(8.6, 50.1));
    parts.portMap.Mark(98.6, 50.1);  // the same cell one quarter east: ambiguous
    SurfacePair(50.1, 8.6, 1);
    ExpectAt(50.1, 8.6, 2e-5);
}

TEST_F(CprPositions, QualityClimbsWithPairsAndFallsWithJumps) {
    for (int i = 0; i < 7; ++i) FeedAfter(1, AirborneAt(kAddress, 50.1, 8.6, i % 2 == 1));
    PlaneRecord& p = Plane(kAddress);
    EXPECT_EQ(p.positionQuality, 5);  // 6 pairs, at most 5
    p.positionQuality = 3;

    // the aircraft now reports from 2 degrees further north: each message is a jump
    const int expected[] = {2, 1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        const std::string line = FeedAfter(1, AirborneAt(kAddress, 52.1, 8.6, i % 2 == 1));
        EXPECT_TRUE(Contains(line, "ft  *  ")) << i << ": " << line;
        EXPECT_EQ(p.positionQuality, expected[i]) << i;
        ExpectAt(50.1, 8.6);
    }
    // below 0, the next pair is believed
    FeedAfter(1, AirborneAt(kAddress, 52.1, 8.6, false));
    ExpectAt(52.1, 8.6);
    EXPECT_EQ(p.positionQuality, 0);
}

TEST_F(CprPositions, QualityDoesNotFallBelowMinusFiveAndOnlyPairsAreForgiven) {
    AirbornePair(50.1, 8.6, 1);
    PlaneRecord& p = Plane(kAddress);
    p.positionQuality = -5;
    p.cprLatEven = p.cprLatOdd = p.cprLonEven = p.cprLonOdd = 0;
    // a lone message 1.2 degrees north is decoded locally: a jump, whatever the trust figure
    FeedAfter(30, AirborneAt(kAddress, 51.3, 8.6, false));
    EXPECT_EQ(p.positionQuality, -5);
    ExpectAt(50.1, 8.6);
}

TEST_F(CprPositions, JumpsAreMeasuredTheShortWayRoundTheGlobe) {
    AirbornePair(10.0, 179.95, 1);
    PlaneRecord& p = Plane(kAddress);
    p.cprLatEven = p.cprLatOdd = p.cprLonEven = p.cprLonOdd = 0;
    FeedAfter(30, AirborneAt(kAddress, 10.0, -179.97, false));  // decoded locally
    ExpectAt(10.0, -179.97);
    FeedAfter(1, AirborneAt(kAddress, 10.0, -179.96, true));  // and as a pair
    ExpectAt(10.0, -179.96);
    EXPECT_EQ(p.positionQuality, 2);
}

TEST_F(CprPositions, AnUndecodablePairIsReportedAndGivesNoPosition) {
    // latitude values of zone 20: 122 degrees, no latitude at all
    Feed(Squitter(kAddress, AirbornePositionMe(11, AltitudeCode25(30000), false, {44427, 1000})));
    const std::string line = FeedAfter(
        1, Squitter(kAddress, AirbornePositionMe(11, AltitudeCode25(30000), true, {1, 1000})));
    EXPECT_TRUE(parts.memo2.contains("### CPR-decoding-error"));
    EXPECT_TRUE(Contains(line, "ft  *  ")) << line;
    ExpectNoPosition();
    EXPECT_EQ(Plane(kAddress).positionQuality, 0);
}

TEST(CprPositionText, FourDecimalsAndTheContainmentRadius) {
    struct Case {
        double lat, lon, rc;
        const char* text;
    } cases[] = {
        {50.12345678, 8.5, 0, "B:50.1235  L:8.5000"},
        {-33.9, -151.2, 7.5, "B:-33.9000  L:-151.2000 Rc<8m"},
        {-0.00001, 0.00004, 185.2, "B:0.0000  L:0.0000 Rc<185m"},
        {89.99999, -179.99999, 37040, "B:90.0000  L:-180.0000 Rc<37040m"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_EQ(FormatPositionText(buffer, c.lat, c.lon, c.rc), c.text);
    }
}

// What the frame's context tells the apply step about each position message.
TEST_F(CprPositions, TheContextSaysWhetherAPositionWasTakenAndWhyNot) {
    const FrameContext& ctx = parts.decoder.context();
    Feed(AirborneAt(kAddress, 50.1, 8.6, false));
    EXPECT_TRUE(ctx.positionMessage);
    EXPECT_FALSE(ctx.positionAccepted);
    EXPECT_EQ(ctx.pairRefusal, PairRefusal::NoPartner);
    EXPECT_EQ(ctx.positionRefusal, PositionRefusal::NoReference);

    FeedAfter(11, AirborneAt(kAddress, 50.1, 8.6, true));
    EXPECT_EQ(ctx.pairRefusal, PairRefusal::TooFarApart);
    EXPECT_FALSE(ctx.positionAccepted);

    FeedAfter(5, AirborneAt(kAddress, 50.1, 8.6, false));
    EXPECT_TRUE(ctx.positionAccepted);
    EXPECT_EQ(ctx.pairRefusal, PairRefusal::None);
    EXPECT_EQ(ctx.positionRefusal, PositionRefusal::None);

    // a pair two degrees away from where the aircraft was
    Feed(AirborneAt(kAddress, 52.1, 8.6, true));
    EXPECT_FALSE(ctx.positionAccepted);
    EXPECT_EQ(ctx.positionRefusal, PositionRefusal::Jump);

    Feed(Squitter(kAddress, AirbornePositionMe(11, AltitudeCode25(30000), false, {44427, 1000})));
    FeedAfter(1,
              Squitter(kAddress, AirbornePositionMe(11, AltitudeCode25(30000), true, {1, 1000})));
    EXPECT_EQ(ctx.pairRefusal, PairRefusal::LatitudeZones);

    Feed(Squitter(kAddress, GroundVelocityMe(1, 0, 101, 0, 101, 0, 5)));
    EXPECT_FALSE(ctx.positionMessage);
}

}  // namespace
}  // namespace aerotrace::test
