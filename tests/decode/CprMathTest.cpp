// The pure CPR functions: zone counts, encoding, global and local decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "SquitterFrames.h"
#include "decode/CprMath.h"
#include "decode/SquitterFields.h"

namespace aerotrace::test {
namespace {

using cpr::GlobalResult;
using cpr::Kind;

// The closed form the transition table comes from (NZ = 15).
int NlClosedForm(double lat) {
    const double pi = 3.14159265358979323846;
    // At exactly 87 degrees the acos argument below reaches -1, and nearer the pole it falls under
    // that, where acos returns NaN and the conversion to int is undefined. This early return keeps
    // such latitudes out of the formula.
    if (std::fabs(lat) >= 87.0) return 1;
    const double c = std::cos(lat * pi / 180.0);
    // At 60 degrees c * c is 0.25, so the acos argument is 1 - 4 x 0.005478 = 0.97809, its angle
    // 0.20972, and 2 pi divided by that 29.96, which floors to 29 zones.
    return int(std::floor(2 * pi / std::acos(1 - (1 - std::cos(pi / 30)) / (c * c))));
}

// The latitudes bracket a transition by 1e-8 degrees on each side: 10.47047129 still has 59 zones
// and 10.47047131 has 58. The negative entries check that the sign of the latitude plays no part,
// and 87.0 itself must already count as one zone.
TEST(CprNL, TransitionsFallOnTheTableEntries) {
    struct Case {
        double lat;
        int nl;
    } cases[] = {
        {0.0, 59},        {10.47047129, 59}, {10.47047131, 58}, {-10.47047131, 58},
        {50.1, 38},       {-33.9, 49},       {86.53536997, 3},  {86.53536999, 2},
        {86.99999999, 2}, {87.0, 1},         {-90.0, 1},        {90.0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(cpr::NL(c.lat), c.nl) << c.lat;
}

TEST(CprNL, AgreesWithTheClosedFormAwayFromTransitions) {
    for (double lat = -89.95; lat < 90.0; lat += 0.1) {
        // skip the hair's breadth around a transition where the two forms may round apart
        if (NlClosedForm(lat - 1e-6) != NlClosedForm(lat + 1e-6)) continue;
        EXPECT_EQ(cpr::NL(lat), NlClosedForm(lat)) << lat;
    }
}

TEST(CprNL, AgreesWithTheClosedFormOnWholeDegreesAndAFineSweep) {
    std::vector<double> latitudes;
    for (int degree = 0; degree <= 90; ++degree) {
        const double d = degree;
        // The nearest doubles below and above each whole degree catch a comparison that is off by
        // one rounding step at the boundary.
        for (double lat : {std::nextafter(d, -1.0), d, std::nextafter(d, 91.0)})
            latitudes.insert(latitudes.end(), {lat, -lat});
    }
    for (double lat = 0.0005; lat < 90.0; lat += 0.001) latitudes.push_back(lat);
    for (const double lat : latitudes) {
        // This also skips 87 degrees, where the closed form steps from 2 to 1; the table of
        // transitions above covers that latitude.
        if (NlClosedForm(lat - 1e-6) != NlClosedForm(lat + 1e-6)) continue;
        // ASSERT rather than EXPECT: a wrong table entry would otherwise report a failure for each
        // of the many sweep latitudes it affects.
        ASSERT_EQ(cpr::NL(lat), NlClosedForm(lat)) << lat;
    }
}

// NaN compares false with every number, so a lookup built on comparisons needs a defined outcome
// for it. One zone is still a usable divisor for a zone width.
TEST(CprNL, NotANumberGivesOneZone) {
    EXPECT_EQ(cpr::NL(std::numeric_limits<double>::quiet_NaN()), 1);
}

// Positions that exercise both hemispheres, the antimeridian, the poles' zones, and latitudes
// on either side of a zone-count transition.
constexpr cpr::Position kPlaces[] = {
    {50.1, 8.6},    {-33.9, 151.2},  {0.01, -0.01}, {52.2572, 3.9194}, {-43.4856, 172.5394},
    {10.46, 100.0}, {10.48, -100.0}, {64.5, -21.9}, {80.0, -179.99},   {-70.0, 179.99},
    {86.0, 45.0},   {88.0, -120.0},  {-1.5, -60.0},
};

TEST(CprGlobal, AirbornePairsDecodeWhereTheyWereEncoded) {
    for (const cpr::Position& place : kPlaces) {
        const cpr::Encoded even =
            cpr::Encode(place.latitude, place.longitude, false, Kind::Airborne);
        const cpr::Encoded odd = cpr::Encode(place.latitude, place.longitude, true, Kind::Airborne);
        // Both messages encode the same place, so it must come back whichever of the two is named
        // as the newer.
        for (bool oddNewest : {false, true}) {
            cpr::Position got;
            ASSERT_EQ(
                cpr::DecodeGlobalAirborne(even.lat, even.lon, odd.lat, odd.lon, oddNewest, got),
                GlobalResult::Ok)
                << place.latitude << " " << place.longitude;
            // one CPR unit: 6/2^17 degrees of latitude, a zone's 2^17th part of longitude
            const double lonUnit = 360.0 / std::max(cpr::NL(place.latitude) - 1, 1) / cpr::kScale;
            EXPECT_NEAR(got.latitude, place.latitude, 6.0 / cpr::kScale);
            EXPECT_NEAR(cpr::NormaliseLongitude(got.longitude - place.longitude), 0.0, lonUnit)
                << place.latitude << " " << place.longitude << " got " << got.longitude;
            EXPECT_GE(got.longitude, -180.0);
            EXPECT_LT(got.longitude, 180.0);
        }
    }
}

TEST(CprGlobal, SurfacePairsDecodeModuloNinetyDegreesInTheirHemisphere) {
    for (const cpr::Position& place : kPlaces) {
        if (std::fabs(place.latitude) > 85) continue;  // too close to a pole for a runway
        const cpr::Encoded even =
            cpr::Encode(place.latitude, place.longitude, false, Kind::Surface);
        const cpr::Encoded odd = cpr::Encode(place.latitude, place.longitude, true, Kind::Surface);
        cpr::Position got;
        ASSERT_EQ(cpr::DecodeGlobalSurface(even.lat, even.lon, odd.lat, odd.lon, true,
                                           place.latitude < 0, got),
                  GlobalResult::Ok)
            << place.latitude;
        EXPECT_NEAR(got.latitude, place.latitude, 2e-5);
        // The quarter of the globe stays open, so only the remainder modulo 90 is compared. The
        // offset of 45 puts a match in the middle of the range: without it, an error of -0.00001
        // would wrap to 89.99999 and fail.
        EXPECT_NEAR(cpr::Mod(got.longitude - place.longitude + 45.0, 90.0), 45.0, 2e-5)
            << place.latitude << " " << place.longitude << " got " << got.longitude;
    }
}

// The pair of the aircraft 40621D at 38,000 ft, the newer message even: 52.2572 N 3.9194 E.
TEST(CprGlobal, PublishedAirbornePair) {
    SquitterFields even, odd;
    ReadFields(FrameFromHex("8D40621D58C382D690C8AC2863A7"), even);
    ReadFields(FrameFromHex("8D40621D58C386435CC412692AD6"), odd);
    ASSERT_FALSE(even.cprOdd);
    ASSERT_TRUE(odd.cprOdd);
    EXPECT_EQ(even.cprLat, 93000);
    EXPECT_EQ(even.cprLon, 51372);
    EXPECT_EQ(odd.cprLat, 74158);
    EXPECT_EQ(odd.cprLon, 50194);
    cpr::Position got;
    // Latitude zone: floor((59 x 93000 - 60 x 74158) / 2^17 + 0.5) = 8, so the even latitude is 6
    // x (8 + 93000 / 2^17) = 52.2572. That latitude has 36 zones of 10 degrees; the zone index
    // comes out as 0 and the longitude as 10 x 51372 / 2^17 = 3.91937.
    ASSERT_EQ(
        cpr::DecodeGlobalAirborne(even.cprLat, even.cprLon, odd.cprLat, odd.cprLon, false, got),
        GlobalResult::Ok);
    EXPECT_NEAR(got.latitude, 52.25720, 1e-5);
    EXPECT_NEAR(got.longitude, 3.91937, 1e-5);
}

TEST(CprGlobal, PairsOutOfReachAreRefused) {
    cpr::Position got{1.0, 2.0};
    // latitudes of zone 20: 120 degrees, which no normalising brings into -90..90
    EXPECT_EQ(cpr::DecodeGlobalAirborne(44427, 1000, 1, 1000, false, got),
              GlobalResult::LatitudeOutOfRange);
    // an aircraft crossing the transition at 50.6715 N between its even and its odd message
    const cpr::Encoded e = cpr::Encode(50.66, 8.6, false, Kind::Airborne);
    const cpr::Encoded o = cpr::Encode(50.68, 8.6, true, Kind::Airborne);
    // The two latitudes fall on either side of the transition, so their longitude values count on
    // grids with different numbers of zones and can not be combined.
    EXPECT_EQ(cpr::DecodeGlobalAirborne(e.lat, e.lon, o.lat, o.lon, true, got),
              GlobalResult::ZoneMismatch);
    // CPR values have 17 bits: 0x20000 is the first one too large, and the next line tries a
    // negative one.
    EXPECT_EQ(cpr::DecodeGlobalAirborne(0x20000, 1, 1, 1, true, got), GlobalResult::BadValue);
    EXPECT_EQ(cpr::DecodeGlobalSurface(1, -1, 1, 1, true, false, got), GlobalResult::BadValue);
    EXPECT_DOUBLE_EQ(got.latitude, 1.0);  // untouched by a refused pair
    EXPECT_DOUBLE_EQ(got.longitude, 2.0);
}

TEST(CprLocal, PublishedMessageAgainstANearbyReference) {
    SquitterFields even;
    ReadFields(FrameFromHex("8D40621D58C382D690C8AC2863A7"), even);
    cpr::Position got;
    ASSERT_TRUE(
        cpr::DecodeLocal(even.cprLat, even.cprLon, false, Kind::Airborne, 52.258, 3.918, got));
    EXPECT_NEAR(got.latitude, 52.25720, 1e-5);
    EXPECT_NEAR(got.longitude, 3.91937, 1e-5);
}

TEST(CprLocal, FindsThePositionNearestTheReference) {
    struct Case {
        cpr::Position truth, reference;
        Kind kind;
    } cases[] = {
        {{50.1, 8.6}, {50.0, 8.0}, Kind::Airborne},
        {{-33.9, 151.2}, {-35.5, 149.0}, Kind::Airborne},
        {{0.2, 179.95}, {0.1, -179.9}, Kind::Airborne},  // across the antimeridian
        {{51.47, -0.45}, {51.3, -0.2}, Kind::Surface},
        {{-43.4856, 172.5394}, {-43.5, 172.5}, Kind::Surface},
    };
    for (const Case& c : cases) {
        for (bool odd : {false, true}) {
            const cpr::Encoded e = cpr::Encode(c.truth.latitude, c.truth.longitude, odd, c.kind);
            cpr::Position got;
            ASSERT_TRUE(cpr::DecodeLocal(e.lat, e.lon, odd, c.kind, c.reference.latitude,
                                         c.reference.longitude, got));
            EXPECT_NEAR(got.latitude, c.truth.latitude, 5e-5);
            EXPECT_NEAR(cpr::NormaliseLongitude(got.longitude - c.truth.longitude), 0.0, 5e-5)
                << c.truth.longitude << " got " << got.longitude;
            // Half an even airborne latitude zone is 3 degrees, or 180 NM.
            EXPECT_LT(cpr::NearDistanceNM(c.reference.latitude, c.reference.longitude, got.latitude,
                                          got.longitude),
                      180.0);
        }
    }
}

TEST(CprLocal, BadValuesAndReferencesGiveNoPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    cpr::Position got;
    EXPECT_FALSE(cpr::DecodeLocal(1000, 1000, false, Kind::Airborne, nan, 8.0, got));
    EXPECT_FALSE(cpr::DecodeLocal(1000, 1000, false, Kind::Airborne, 50.0, inf, got));
    EXPECT_FALSE(cpr::DecodeLocal(0x20000, 1000, true, Kind::Surface, 50.0, 8.0, got));
    EXPECT_FALSE(cpr::DecodeLocal(1000, -5, true, Kind::Surface, 50.0, 8.0, got));
    // a reference at the pole with a value that lies beyond it
    EXPECT_FALSE(cpr::DecodeLocal(1000, 0, false, Kind::Airborne, 90.0, 0.0, got));
    // Encoding has no failure result; a bad position yields zeros, and the aircraft decoder treats
    // a zero latitude value as not received.
    const cpr::Encoded none = cpr::Encode(nan, 8.0, false, Kind::Airborne);
    EXPECT_EQ(none.lat, 0);
    EXPECT_EQ(none.lon, 0);
}

TEST(CprDistance, ScalesLongitudeByTheCosineOfTheLatitude) {
    EXPECT_NEAR(cpr::NearDistanceNM(0.0, 0.0, 1.0, 0.0), 60.0, 1e-9);
    // One degree of longitude at 60 degrees latitude is 60 x cos 60 = 30 NM. The line after it
    // checks that 179.5 to -179.5 counts as 1 degree, not 359.
    EXPECT_NEAR(cpr::NearDistanceNM(60.0, 10.0, 60.0, 11.0), 30.0, 1e-9);
    EXPECT_NEAR(cpr::NearDistanceNM(0.0, 179.5, 0.0, -179.5), 60.0, 1e-9);
}

// A clear bit marks a candidate position with an airport: bits 0 to 3 are the northern quarters 0
// to 3, bits 4 to 7 the southern ones. 0xDF has only bit 5 clear, hence south, quarter 1. With no
// clear bit (0xFF) or several (0xFC, 0xEE) the choice is not unique and nothing is found.
TEST(CprSurfaceQuadrant, OneAirportNamesOneOfTheEightPositions) {
    struct Case {
        uint8_t code;
        bool found, south;
        int quarter;
    } cases[] = {
        {0xFE, true, false, 0},  {0xFD, true, false, 1},  {0xFB, true, false, 2},
        {0xF7, true, false, 3},  {0xEF, true, true, 0},   {0xDF, true, true, 1},
        {0xBF, true, true, 2},   {0x7F, true, true, 3},   {0xFF, false, false, 0},
        {0xFC, false, false, 0}, {0xEE, false, false, 0}, {0x00, false, false, 0},
    };
    for (const Case& c : cases) {
        const cpr::SurfaceQuadrant q = cpr::SurfaceQuadrantFromPortCode(c.code);
        EXPECT_EQ(q.found, c.found) << int(c.code);
        // Without a find, the table's south and quarter are only fillers, so they are not
        // compared.
        if (!c.found) continue;
        EXPECT_EQ(q.south, c.south) << int(c.code);
        EXPECT_EQ(q.quarter, c.quarter) << int(c.code);
    }
}

}  // namespace
}  // namespace aerotrace::test
