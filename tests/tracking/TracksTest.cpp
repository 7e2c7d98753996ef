/*
 * Checks tracks, position prediction, distance, bearing and range tables on a complete set of
 * decoder parts in a temporary folder. Tests write aircraft records straight into table slots, run
 * a pass with guesposition or add points with AppendTrackPoint, then read the results back from
 * the same records and from the range tables. Clock, receiver position and view options are shared
 * state that a pass reads, so they have to be set before it. Record positions are in degrees,
 * while track points, predictions, headings and bearings are in radians.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/support/DecoderParts.h"
#include "tracking/Tracks.h"

using namespace aerotrace;

namespace {

// Multiply by it to turn degrees into radians, divide by it to turn a result back into degrees.
constexpr double kDeg = std::numbers::pi / 180;
constexpr DayTime kMinute = 60 * kOneSecond;

class TracksTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Built from dir.path(), so dir has to stay declared above it: members are initialised in
    // declaration order. The table has 256 slots, 0 to 255.
    testsupport::DecoderParts parts{256, dir.path().toStdString() + "/"};
    Tracks& tracks = parts.tracks;
    // Fixed and also set on the clock, so an age subtracted from it is exactly the time a
    // prediction has to bridge.
    const DayTime now = makeDayTime(2026, 12, 21, 12, 0, 0);

    void SetUp() override {
        parts.clock.set(now);
        parts.view.NewReceiverPosition(50 * kDeg, 8 * kDeg);
    }

    // An aircraft in slot 1 at (lat, lon) degrees whose position came `age` ago.
    PlaneRecord& aircraftAt(double lat, double lon, DayTime age = 0) {
        // Slot 1 is reused by each call and only these four fields are written. Altitude, quality,
        // speed and the earlier distance survive, which lets a test move the same aircraft without
        // setting it up again.
        PlaneRecord& p = parts.planes[1];
        p.used = true;
        p.latitude = lat;
        p.longitude = lon;
        p.lastPositionTime = now - age;
        return p;
    }
};

}  // namespace

// --- Tracks ---------------------------------------------------------------------------------

TEST_F(TracksTest, PointsGoToTheTrackInRadiansWithAltitudeAndTime) {
    PlaneRecord& p = parts.planes[3];
    p.used = true;
    // A point at the display centre projects to x = 0 and y = 0, which is what makes the expected
    // screen position below independent of the scale.
    tracks.AppendTrackPoint(3, 51.0, 6.0, 35000, now);  // the display centre
    ASSERT_EQ(p.trackLast, 0);
    const TrackPoint& point = p.track[0];
    EXPECT_EQ(point.latitude, 51.0 * kDeg);
    EXPECT_EQ(point.longitude, 6.0 * kDeg);
    EXPECT_NEAR(point.sinLat, std::sin(51.0 * kDeg), 1e-15);
    EXPECT_EQ(point.altitude(), 35000);
    EXPECT_EQ(point.payloadTime(), now);
    EXPECT_TRUE(point.visible);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
}

TEST_F(TracksTest, FullTrackIsThinnedToEverySecondPoint) {
    PlaneRecord& p = parts.planes[3];
    p.used = true;
    // The altitude of each point is its number, so the thinning can be read back.
    for (int i = 0; i < 512; ++i) tracks.AppendTrackPoint(3, 50 + i * 0.001, 8, i, now);
    EXPECT_EQ(p.trackLast, 511);
    EXPECT_FALSE(parts.memo1.contains("Compress Track 3"));

    // The track holds 512 points, index 0 to 511. One more first halves it: the points at 0, 2,
    // ..., 510 move to 0 to 255, and the new one lands at 256.
    tracks.AppendTrackPoint(3, 51, 8, 9999, now);  // the 513th
    EXPECT_EQ(p.trackLast, 256);
    EXPECT_TRUE(parts.memo1.contains("Compress Track 3"));
    for (int i = 0; i <= 255; ++i) ASSERT_EQ(p.track[i].altitude(), 2 * i) << i;
    EXPECT_EQ(p.track[256].altitude(), 9999);

    // The next ones simply follow; the track fills up again 255 points later.
    for (int i = 0; i < 255; ++i) tracks.AppendTrackPoint(3, 51, 8, 10000 + i, now);
    // 256 + 255 = 511, so the track is full again but not yet thinned.
    EXPECT_EQ(p.trackLast, 511);
    tracks.AppendTrackPoint(3, 51, 8, 20000, now);
    EXPECT_EQ(p.trackLast, 256);
    EXPECT_EQ(p.track[128].altitude(), 9999);  // the point that came after the first thinning
    // Before the second thinning, altitude 10000 + i sat at index 257 + i. Index 255 now holds
    // what was at 510, hence i = 253 and altitude 10253. In the same way the point at 256 moved to
    // 128.
    EXPECT_EQ(p.track[255].altitude(), 10253);
    EXPECT_EQ(p.track[256].altitude(), 20000);
}

TEST_F(TracksTest, DroppedAircraftGiveTheirTrackMemoryBackForTheNextOnes) {
    parts.options.dropSeconds = 20;
    PlaneTable& planes = parts.planes;
    // Three full tables in a row: the track memory of one lasts only if the dropped give
    // theirs back.
    for (int generation = 0; generation < 3; ++generation) {
        // The generation sits above bit 12 and the slot below it, so no address repeats between
        // rounds. Getting slot i back also proves that the previous round left every slot free.
        for (int i = 0; i < planes.capacity(); ++i)
            ASSERT_EQ(planes.NewPlane(0x400000 + uint32_t(generation << 12 | i)), i);
        for (int i = 0; i < planes.capacity(); ++i) {
            // Slot 0 gets enough points to be thinned; the others get 1 to 40, so their last index
            // is i % 40 and their altitudes still equal their point numbers.
            const int points = i == 0 ? 600 : 1 + i % 40;
            for (int k = 0; k < points; ++k) tracks.AppendTrackPoint(i, 50, 8, k, now);
        }
        for (int i = 1; i < planes.capacity(); ++i) {
            const PlaneRecord& p = planes[i];
            ASSERT_EQ(p.trackLast, i % 40) << "slot " << i;
            for (int k = 0; k <= p.trackLast; ++k) ASSERT_EQ(p.track[k].altitude(), k);
        }
        // Thinned once at the 513th point, then 87 more.
        EXPECT_EQ(planes[0].trackLast, 343);
        // Index 100 lies in the thinned half and therefore holds point 200. The 513th point went
        // to 256, and 87 more bring the last one, number 599, to 343.
        EXPECT_EQ(planes[0].track[100].altitude(), 200);
        EXPECT_EQ(planes[0].track[343].altitude(), 599);
        // One block for each aircraft, whether it holds a single point or has been thinned.
        EXPECT_EQ(planes.trackBlocksInUse(), planes.capacity());

        parts.clock.advanceSeconds(21);
        // One second past the drop limit, every aircraft goes. The start slot is read once and the
        // loop runs downwards, so drops on the way cannot cut it short.
        for (int i = planes.maxSlot(); i >= 0; --i) planes.AgeAircraft(i);
        EXPECT_EQ(planes.trackBlocksInUse(), 0);
        // -1 marks an empty track. The next round depends on it, because its first point has to
        // land at index 0.
        EXPECT_EQ(planes[5].trackLast, -1);
    }
}

TEST_F(TracksTest, SlotsOutsideTheTableAreIgnored) {
    const auto lines = parts.memo1.addedTotal();
    // -1 and 256 are the nearest slot numbers on either side of the table. Both calls have to
    // return without touching a record or adding a memo line.
    tracks.AppendTrackPoint(-1, 50, 8, 0, now);
    tracks.AppendTrackPoint(256, 50, 8, 0, now);
    EXPECT_EQ(parts.memo1.addedTotal(), lines);
}

// --- Prediction -----------------------------------------------------------------------------

TEST_F(TracksTest, PredictionFollowsSpeedHeadingAndClimb) {
    // Latitudes and longitudes are in degrees, heading in radians clockwise from north, speed in
    // knots, climb in feet per minute and altitude in feet.
    struct Case {
        double lat, heading, speed;
        int verticalRate, altitude;
        DayTime age;
        double wantLat, wantLon;
        int wantAltitude;
    };
    // The south-west case covers 240 kt * 5 min = 20 NM, or 20/60 degree, split evenly by
    // sqrt(0.5); the longitude part is widened by 1 / cos(50 degrees). Its altitude is 10000 + 5 *
    // 1200 = 16000. In the last case 2000 - 3000 would be -1000, which is held at 0.
    const Case cases[] = {
        // North at 360 kt, 10 minutes: 60 NM = one degree north.
        {50, 0, 360, 0, 30000, 10 * kMinute, 51, 8, 30000},
        // East at 60 N: 60 NM are two degrees of longitude.
        {60, std::numbers::pi / 2, 360, 0, 30000, 10 * kMinute, 60, 10, 30000},
        // South-west, climbing 1200 ft/min for 5 minutes.
        {50, -3 * std::numbers::pi / 4, 240, 1200, 10000, 5 * kMinute,
         50 - 20 / 60.0 * std::sqrt(0.5), 8 - 20 / 60.0 * std::sqrt(0.5) / std::cos(50 * kDeg),
         16000},
        // Descending below the ground stops at 0.
        {50, 0, 120, -3000, 2000, 1 * kMinute, 50 + 2 / 60.0, 8, 0},
    };
    for (const Case& c : cases) {
        PlaneRecord& p = aircraftAt(c.lat, 8, c.age);
        p.heading = c.heading;
        p.speed = c.speed;
        p.verticalRate = c.verticalRate;
        p.altitude = c.altitude;
        tracks.guesposition();
        EXPECT_NEAR(p.predicted.latitude / kDeg, c.wantLat, 1e-7) << c.lat << " " << c.heading;
        EXPECT_NEAR(p.predicted.longitude / kDeg, c.wantLon, 1e-7);
        // The cosine has to belong to the predicted latitude, not to the one the prediction
        // started from.
        EXPECT_NEAR(p.predicted.cosLat, std::cos(p.predicted.latitude), 1e-15);
        EXPECT_EQ(p.predicted.altitude(), c.wantAltitude);
        // A prediction carries the time it is made for, not the time of the position it starts
        // from. A time of 0 means there is none.
        EXPECT_EQ(p.predicted.payloadTime(), now);
    }
}

TEST_F(TracksTest, NoPredictionWithoutHeadingSpeedOrPosition) {
    PlaneRecord& p = aircraftAt(50.5, 8.5, kMinute);
    p.speed = 400;
    p.heading = kUnknownHeading;  // no velocity message yet
    // Leftovers of an earlier prediction are planted here, so that the checks below see them
    // cleared and not merely left untouched.
    p.predicted.latitude = 1;
    p.predicted.visible = true;
    p.predicted.setPayloadTime(now);
    tracks.guesposition();
    EXPECT_EQ(p.predicted.payloadTime(), 0);
    EXPECT_EQ(p.predicted.latitude, 0);
    EXPECT_EQ(p.predicted.longitude, 0);
    EXPECT_FALSE(p.predicted.visible);

    // From here one input at a time is missing: first the speed, then the time of the position.
    // The last step supplies all of them and gets a prediction, which shows that nothing else was
    // holding it back.
    p.heading = 1;
    p.speed = 0;
    tracks.guesposition();
    EXPECT_EQ(p.predicted.payloadTime(), 0);
    p.speed = 400;
    p.lastPositionTime = 0;
    tracks.guesposition();
    EXPECT_EQ(p.predicted.payloadTime(), 0);
    p.lastPositionTime = now;
    tracks.guesposition();
    EXPECT_EQ(p.predicted.payloadTime(), now);
}

// --- Distance and bearing -------------------------------------------------------------------

TEST_F(TracksTest, DistanceAndBearingFromTheReceiver) {
    struct Case {
        double receiverLat, receiverLon, lat, lon, km, bearingDeg, kmTolerance;
    };
    // The flat approximation takes 111 km per degree. In the last case 1.1 degrees north are 122
    // km and 1.6 degrees east about 169 km, together about 209 km at 54 degrees. Unwrapped, the
    // longitude difference would be -358.4 degrees.
    const Case cases[] = {
        {50, 8, 51, 8, 111, 0, 1e-9},  // one degree north
        // One degree east on the equator (a latitude of exactly 0 means no position yet).
        {0, 8, 1e-6, 9, 111, 90, 1e-9},
        {50, 8, 49, 8, 111, 180, 1e-9},
        // Published great-circle distances and initial bearings: London-Paris 344 km at
        // 148 degrees, Frankfurt-Munich 304 km at 135 degrees; the flat approximation stays
        // within 2 % at such ranges.
        {51.5074, -0.1278, 48.8566, 2.3522, 344, 148, 344 * 0.02},
        {50.1109, 8.6821, 48.1351, 11.5820, 304, 135, 304 * 0.02},
        // Across the 180th meridian: about 210 km to the north-east, not round the globe.
        {-18.0, 178.5, -16.9, -179.9, 210, 55, 10},
    };
    for (const Case& c : cases) {
        parts.view.NewReceiverPosition(c.receiverLat * kDeg, c.receiverLon * kDeg);
        PlaneRecord& p = aircraftAt(c.lat, c.lon);
        tracks.guesposition();
        EXPECT_NEAR(p.distance, c.km, c.kmTolerance) << c.lat << " " << c.lon;
        double bearing = p.bearing / kDeg;
        // Bearings may come as -180 to 180. Folding makes due south 180 whichever sign it has.
        if (bearing < 0) bearing += 360;
        EXPECT_NEAR(bearing, c.bearingDeg, 1.0) << c.lat << " " << c.lon;
    }
}

// A redraw after a change gives what a first redraw of the same aircraft gives, whichever
// input changed: nothing of the previous redraw may linger.
TEST_F(TracksTest, EachRedrawFollowsWhatChangedSinceTheLast) {
    PlaneRecord& p = aircraftAt(50.5, 8.5, kMinute);
    p.heading = 1;
    p.speed = 400;
    p.positionQuality = 2;
    parts.view.options.maximumRange = true;
    // The changes add up: each one starts from the state the earlier ones left. An overwritten
    // distance is among them because it has to be measured again although no position moved.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"heading", [&] { p.heading = 2.5; }},
        {"latitude", [&] { p.latitude = 49.25; }},
        {"longitude", [&] { p.longitude = 7.75; }},
        {"receiver", [&] { parts.view.NewReceiverPosition(48 * kDeg, 9 * kDeg); }},
        {"distance overwritten", [&] { p.distance = kNoDistance; }},
        {"time", [&] { parts.clock.set(now + kMinute); }},
    };
    tracks.guesposition();
    for (const auto& [name, change] : changes) {
        change();
        tracks.guesposition();
        // Copies are taken because the second Tracks works on the same plane table and writes its
        // results into the same record.
        const MapPoint predicted = p.predicted;
        const double distance = p.distance, bearing = p.bearing;
        // A new object has seen no earlier pass, so it has to compute everything. Exact equality
        // is asked for, since the same inputs should take the same arithmetic.
        Tracks fresh({parts.clock, parts.memo1, parts.planes, parts.view});
        fresh.guesposition();
        EXPECT_EQ(predicted.latitude, p.predicted.latitude) << name;
        EXPECT_EQ(predicted.longitude, p.predicted.longitude) << name;
        EXPECT_EQ(predicted.x, p.predicted.x) << name;
        EXPECT_EQ(predicted.y, p.predicted.y) << name;
        EXPECT_EQ(distance, p.distance) << name;
        EXPECT_EQ(bearing, p.bearing) << name;
    }
}

TEST_F(TracksTest, AircraftWithoutPositionKeepsNoDistance) {
    // A latitude of exactly 0 stands for no position, so the pass must leave the marker in the
    // distance field alone.
    PlaneRecord& p = aircraftAt(0, 0);
    p.distance = kNoDistance;
    tracks.guesposition();
    EXPECT_EQ(p.distance, kNoDistance);
}

// --- Range statistics -----------------------------------------------------------------------

TEST_F(TracksTest, SectorsAndBandsOfTheRangeTables) {
    // The expected values fit a bearing rounded to whole degrees, wrapped to 0 to 359 and divided
    // by 5: 4.4 becomes 4 and sector 0, 4.6 becomes 5 and sector 1, -0.6 becomes 359 and sector
    // 71.
    const std::pair<double, int> sectors[] = {{0, 0},    {4.4, 0},    {4.6, 1},   {5, 1},
                                              {90, 18},  {179.9, 36}, {-0.4, 0},  {-0.6, 71},
                                              {-90, 54}, {-180, 36},  {359.4, 71}};
    for (const auto& [degrees, sector] : sectors)
        EXPECT_EQ(RangeStats::sectorOf(degrees * kDeg), sector) << degrees;
    // Bands are 10000 ft wide and the top one is open, so 60000 ft shares band 3 with 35000 ft.
    // Negative altitudes count as band 0.
    const std::pair<int, int> bands[] = {{-500, 0},  {0, 0},     {9999, 0},  {10000, 1},
                                         {19999, 1}, {20000, 2}, {35000, 3}, {60000, 3}};
    for (const auto& [feet, band] : bands) EXPECT_EQ(RangeStats::bandOf(feet), band) << feet;
    // Four bands lie together for each sector: 18 * 4 + 3 = 75.
    EXPECT_EQ(RangeStats::entryIndex(18, 3), 75);
}

TEST_F(TracksTest, RangeTablesKeepTheFarthestAndNearestPerSectorAndBand) {
    parts.view.options.maximumRange = true;
    PlaneRecord& p = aircraftAt(51, 8);  // 111 km due north, sector 0
    p.positionQuality = 2;
    p.altitude = 35000;
    tracks.guesposition();
    // References into the tables, so the checks after later passes read the updated entries.
    const RangeEntry& max = tracks.range.maximum[RangeStats::entryIndex(0, 3)];
    const RangeEntry& min = tracks.range.minimum[RangeStats::entryIndex(0, 3)];
    EXPECT_NEAR(max.range, 111, 1e-9);
    EXPECT_NEAR(min.range, 111, 1e-9);
    EXPECT_EQ(max.point.latitude, 51 * kDeg);
    EXPECT_EQ(max.point.longitude, 8 * kDeg);
    EXPECT_NEAR(max.point.cosLat, std::cos(51 * kDeg), 1e-15);
    EXPECT_EQ(max.point.altitude(), 35000);
    EXPECT_EQ(tracks.range.maximum[RangeStats::entryIndex(0, 2)].range, 0.0);

    // Farther: only the maximum moves. Nearer: only the minimum.
    aircraftAt(51.5, 8);
    // Same aircraft, quality and altitude, hence the same entry: 1.5 degrees are 166.5 km. The
    // next position, half a degree out, is 55.5 km.
    tracks.guesposition();
    EXPECT_NEAR(max.range, 166.5, 1e-9);
    EXPECT_NEAR(min.range, 111, 1e-9);
    aircraftAt(50.5, 8);
    tracks.guesposition();
    EXPECT_NEAR(max.range, 166.5, 1e-9);
    EXPECT_NEAR(min.range, 55.5, 1e-9);
    // Beyond 200 km nothing counts for the minimum.
    p.altitude = 9999;
    aircraftAt(52, 8);
    // 9999 ft selects the still unused band 0. Two degrees are 222 km, which the maximum accepts,
    // while the minimum keeps its starting value of 200.
    tracks.guesposition();
    EXPECT_NEAR(tracks.range.maximum[RangeStats::entryIndex(0, 0)].range, 222, 1e-9);
    EXPECT_EQ(tracks.range.minimum[RangeStats::entryIndex(0, 0)].range, 200.0);
}

TEST_F(TracksTest, RangeTablesStayWithoutTheRangeItemOrWithLowTrust) {
    PlaneRecord& p = aircraftAt(51, 8);
    p.positionQuality = 5;
    tracks.guesposition();  // "maximum Range" unchecked
    parts.view.options.maximumRange = true;
    // The first pass had enough quality but the option off; this one has the option on but a
    // quality of 1. Either alone has to keep the entries at their starting values, 0 and 200.
    p.positionQuality = 1;
    tracks.guesposition();
    for (int i = 0; i < kRangeEntries; ++i) {
        ASSERT_EQ(tracks.range.maximum[i].range, 0.0);
        ASSERT_EQ(tracks.range.minimum[i].range, 200.0);
    }
    EXPECT_NEAR(p.distance, 111, 1e-9);  // measured all the same
}

TEST_F(TracksTest, RangePointsAreProjectedWithThePass) {
    parts.view.options.maximumRange = true;
    PlaneRecord& p = aircraftAt(51, 6);  // the display centre
    p.positionQuality = 3;
    tracks.guesposition();
    // The sector comes from the measured bearing, so this lookup is only valid after the pass.
    RangeEntry& max =
        tracks.range.maximum[RangeStats::entryIndex(RangeStats::sectorOf(p.bearing), 0)];
    EXPECT_TRUE(max.point.visible);
    EXPECT_EQ(max.point.x, 0);
    parts.view.setCenter(0, 0);
    // Moving the view projects the stored range points again without another guesposition. With
    // the centre at 0, 0 the point is far outside the picture.
    parts.view.move();
    EXPECT_FALSE(max.point.visible);
    // The aircraft lies north-west of the receiver, so this due-north entry was never filled, and
    // an empty entry must not be drawn.
    EXPECT_FALSE(tracks.range.minimum[0].point.visible);
}
