/*
 * Checks the map projection in both directions. Projection::make fixes a display centre and a
 * scale, and movepunkt then writes pixel offsets from that centre and a visible flag into a point.
 * xy2koord goes back from a surface pixel to a coordinate, and Rotation turns coordinates taken
 * about the display centre into geographic ones. Expected values come from closed formulas or from
 * a round trip through both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/Projection.h"

using namespace aerotrace;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// sincos fills the stored sine and cosine of the latitude, so it has to run after the latitude is
// set. arcDeg below reads these stored values.
MapPoint pointAt(double latDeg, double lonDeg) {
    MapPoint p;
    p.latitude = latDeg * kDeg;
    p.longitude = lonDeg * kDeg;
    sincos(p);
    return p;
}

// Angle between two points on the sphere, degrees.
double arcDeg(const MapPoint& a, const MapPoint& b) {
    const double c =
        a.sinLat * b.sinLat + a.cosLat * b.cosLat * std::cos(a.longitude - b.longitude);
    // Rounding can push the cosine of two nearly equal points just above 1, where acos would
    // return NaN.
    return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

// A display centre in degrees with its zoom scale.
struct View {
    double latDeg, lonDeg, scale;
};

}  // namespace

// The centres include one near the pole and one on the 180 degree meridian.
TEST(ProjectionTest, DisplayCentreLandsOnTheSurfaceCentreAtEveryZoom) {
    for (const View v : {View{51, 6, 21.11}, View{51, 6, 100}, View{-33.9, 151.2, 176},
                         View{89.5, -120, 50}, View{0, 180, 100}}) {
        const Projection proj = Projection::make(v.latDeg * kDeg, v.lonDeg * kDeg, v.scale, 1);
        MapPoint p = pointAt(v.latDeg, v.lonDeg);
        // Starting values other than 0 prove that movepunkt really writes the offsets.
        p.x = p.y = 77;
        proj.movepunkt(p);
        EXPECT_TRUE(p.visible) << v.latDeg << " " << v.scale;
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
}

// At scale 100 a radian near the centre is 60 * 100 = 6000 pixels. x grows to the east and y
// downwards, to the south.
TEST(ProjectionTest, OffsetsFollowSixtyPixelsPerRadianScaledByZoom) {
    const Projection proj = Projection::make(51 * kDeg, 6 * kDeg, 100, 1);
    // One degree north: y = -round(sin 1 deg * 6000) = -105; screen-up is north.
    MapPoint north = pointAt(52, 6);
    proj.movepunkt(north);
    EXPECT_EQ(north.x, 0);
    EXPECT_EQ(north.y, -105);
    // Three degrees of longitude east at 51 N: x = round(sin 3 deg * cos 51 deg * 6000) = 198;
    // the parallel bends up towards the pole, 4 px above the centre's horizontal.
    MapPoint east = pointAt(51, 9);
    proj.movepunkt(east);
    EXPECT_EQ(east.x, 198);
    EXPECT_EQ(east.y, -4);
    // One degree south and west gives about x = -67 and y = 104; the cosine of the latitude
    // shortens x.
    MapPoint southWest = pointAt(50, 5);
    proj.movepunkt(southWest);
    EXPECT_LT(southWest.x, 0);
    EXPECT_GT(southWest.y, 0);
}

TEST(ProjectionTest, VisibilityStopsAtSixPiOverScale) {
    // At s = 100 the limit is 0.1885 rad = 10.80 degrees from the centre.
    const Projection proj = Projection::make(51 * kDeg, 6 * kDeg, 100, 1);
    MapPoint inside = pointAt(51 + 10.75, 6);
    MapPoint outside = pointAt(51 - 10.85, 6);
    // Recognisable old offsets, to see whether a hidden point gets new ones. Since it does not,
    // visible has to be tested before x and y are used.
    outside.x = 12;
    outside.y = 34;
    proj.movepunkt(inside);
    proj.movepunkt(outside);
    EXPECT_TRUE(inside.visible);
    EXPECT_FALSE(outside.visible);
    // A hidden point keeps its old offsets.
    EXPECT_EQ(outside.x, 12);
    EXPECT_EQ(outside.y, 34);

    // The same limit across longitude, where only the cosine of dLon tells.
    MapPoint eastFar = pointAt(0, 10.85);
    // 0.05 degrees inside the limit of 10.80, as its partner is 0.05 outside.
    MapPoint eastNear = pointAt(0, 10.75);
    const Projection equator = Projection::make(0, 0, 100, 1);
    equator.movepunkt(eastFar);
    equator.movepunkt(eastNear);
    EXPECT_FALSE(eastFar.visible);
    EXPECT_TRUE(eastNear.visible);
}

TEST(ProjectionTest, GlobeRimAndFarSideAreHiddenThroughoutTheZoomRange) {
    // The limit 6 pi / s is 51.2 degrees at 21.11 and 6.1 degrees at 176, so the rim at 90 degrees
    // stays hidden at all three scales.
    for (double s : {21.11, 100.0, 176.0}) {
        const Projection proj = Projection::make(0, 0, s, 1);
        MapPoint rim = pointAt(0, 90);
        MapPoint antipode = pointAt(0, 180);
        proj.movepunkt(rim);
        proj.movepunkt(antipode);
        EXPECT_FALSE(rim.visible) << s;
        EXPECT_FALSE(antipode.visible) << s;
    }
    // Only a scale of 12 or less would let the rim through.
    const Projection wide = Projection::make(0, 0, 12, 1);
    // At scale 12 the limit is pi / 2, exactly the rim. The point on it still counts as visible,
    // one degree further does not.
    MapPoint rim = pointAt(0, 90);
    wide.movepunkt(rim);
    EXPECT_TRUE(rim.visible);
    MapPoint beyond = pointAt(0, 91);
    wide.movepunkt(beyond);
    EXPECT_FALSE(beyond.visible);
}

TEST(ProjectionTest, PixelOfAProjectedPointLeadsBackToItsCoordinate) {
    // Odd sizes, so w / 2 and h / 2 below are integer divisions giving 316 and 331.
    const int w = 633, h = 663;
    for (const View centre : {View{51, 6, 100}, View{-34, 151, 100}, View{70, 179, 100},
                              View{51, 6, 176}, View{51, 6, 21.11}}) {
        const Projection proj =
            Projection::make(centre.latDeg * kDeg, centre.lonDeg * kDeg, centre.scale, 1);
        for (const auto& [dLat, dLon] :
             {std::pair{1.0, 1.5}, {-2.0, 0.5}, {0.3, -2.7}, {-1.4, -1.4}, {2.5, 0.0}}) {
            double lon = centre.lonDeg + dLon;
            // Centre 179 plus 1.5 gives 180.5, which becomes -179.5. The other direction needs no
            // wrap, as no centre lies near -180.
            if (lon > 180) lon -= 360;
            const MapPoint original = pointAt(centre.latDeg + dLat, lon);
            // movepunkt changes its argument, so the original is kept for the comparison.
            MapPoint p = original;
            proj.movepunkt(p);
            ASSERT_TRUE(p.visible);
            const MapPoint back = xy2koord(w / 2 + p.x, h / 2 + p.y, w, h, centre.latDeg * kDeg,
                                           centre.lonDeg * kDeg, centre.scale);
            // The tolerance shrinks as the zoom grows: 0.015 degree at scale 100, about 0.010 at
            // 176 and 0.060 at 21.11.
            ASSERT_TRUE(back.visible);
            // The forward projection takes 60 s pixels per radian and the inverse 3424 s / 57,
            // plus half a pixel of rounding: within 0.01 degree at s = 100.
            EXPECT_LT(arcDeg(original, back), 0.012 * 100 / centre.scale + 0.003)
                << centre.latDeg << " " << dLat << " " << dLon;
        }
    }
}

// A miss returns latitude and longitude 0, which is also a real place, so only visible tells the
// two apart. 1300 pixels lie beyond the radius of 1268, 1200 within it.
TEST(ProjectionTest, PixelsOffTheGlobeGiveNoCoordinate) {
    // The globe's radius is 3424 * s / 57 pixels: 1268 at s = 21.11.
    const MapPoint off = xy2koord(316.5 + 1300, 331.5, 633, 663, 51 * kDeg, 6 * kDeg, 21.11);
    EXPECT_FALSE(off.visible);
    EXPECT_EQ(off.latitude, 0);
    EXPECT_EQ(off.longitude, 0);
    const MapPoint on = xy2koord(316.5 + 1200, 331.5, 633, 663, 51 * kDeg, 6 * kDeg, 21.11);
    EXPECT_TRUE(on.visible);
    EXPECT_GT(on.longitude, 6 * kDeg);
}

// x and y are offsets in globe radii with y pointing down, and rho is their length, as in 0.06,
// -0.08 and 0.1.
TEST(ProjectionTest, RotationAgreesWithTheClosedFormOfTheInverse) {
    struct Case {
        double centreLat, centreLon, rho, x, y;
    };
    for (const Case c :
         {Case{51, 6, 0.1, 0.06, -0.08}, Case{-34, 151, 0.3, -0.3, 0.0}, Case{0, 0, 0.5, 0.3, 0.4},
          Case{80, -170, 0.05, 0.0, 0.05}, Case{10, 90, 0.2, -0.12, -0.16}}) {
        const double phi0 = c.centreLat * kDeg, lambda0 = c.centreLon * kDeg;
        // Rotation starts from a globe whose pole is the display centre. A point at angle c from
        // the centre has sin c = rho and latitude 90 - c, hence acos(rho): rho 0.5 is 30 degrees
        // away, at latitude 60.
        double lat = std::acos(c.rho);
        double lon = std::atan2(c.x, c.y);
        // Latitude and longitude are replaced in place by the geographic values.
        Rotation(lat, lon, phi0, lambda0);
        const double cosC = std::sqrt(1 - c.rho * c.rho);
        // For centre 0/0 with x = 0.3 and y = 0.4 this is asin(-0.4) = -23.6 degrees: below the
        // centre means south.
        const double wantLat = std::asin(cosC * std::sin(phi0) - c.y * std::cos(phi0));
        double wantLon = lambda0 + std::atan2(c.x, cosC * std::cos(phi0) + c.y * std::sin(phi0));
        wantLon = std::remainder(wantLon, 2 * std::numbers::pi);
        EXPECT_NEAR(lat, wantLat, 1e-12);
        // Taking the remainder of the difference makes -pi and pi count as the same longitude.
        EXPECT_NEAR(std::remainder(lon - wantLon, 2 * std::numbers::pi), 0, 1e-12);
    }
}
