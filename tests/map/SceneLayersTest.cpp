// The static layer: rings, rim, receiver, range figures, and when it is rebuilt.
#include <cmath>
#include <set>

#include "SceneFixture.h"
#include "map/ViewOptionItems.h"

namespace aerotrace::test {
namespace {

class SceneLayersTest : public SceneFixture {
  protected:
    // Distances right of the surface centre, along its row, at which a colour is found.
    std::set<int> radiiRightOfCentre(uint32_t bgr) const {
        std::set<int> radii;
        const int cx = view.surfaceWidth / 2, cy = view.surfaceHeight / 2;
        for (int x = cx; x < view.surfaceWidth; ++x)
            if (bgrAt(x, cy) == bgr) radii.insert(x - cx);
        return radii;
    }
};

// Each expected radius is found within a pixel, and nothing else in the ring colour.
void expectRadii(const std::set<int>& found, std::initializer_list<int> expected) {
    std::set<int> matched;
    for (int r : expected) {
        bool hit = false;
        for (int d = -1; d <= 1; ++d)
            if (found.count(r + d)) {
                hit = true;
                matched.insert(r + d);
            }
        EXPECT_TRUE(hit) << "no ring at radius " << r;
    }
    for (int r : found) EXPECT_TRUE(matched.count(r)) << "unexpected ring pixel at " << r;
}

TEST_F(SceneLayersTest, RangeRingsFollowTheZoomAndTheirSet) {
    view.surfaceWidth = 1000;
    view.surfaceHeight = 1000;
    options.rangeRings = true;
    struct Case {
        RangeRingSet set;
        int zoomLevel;  // 0: the start scale of exactly 100
        std::initializer_list<int> radii;
    };
    // At s = 100: 50 km is round(50 * 100 / 57 / 1.8) = 49 pixels, 50 NM 88 pixels, and the
    // radio horizon of 5,000 ft (87 NM) 153 pixels. Zoom level 70 gives s = 107.0.
    const Case cases[] = {
        {RangeRingSet::Kilometres50, 0, {49, 97, 146, 195, 244, 292, 341, 390}},
        {RangeRingSet::NauticalMiles50, 0, {88, 175, 263, 351, 439}},
        {RangeRingSet::Altitude5000ft, 0, {153, 216, 265, 305, 340, 374, 404, 432}},
        {RangeRingSet::Kilometres50, 70, {52, 104, 157, 209, 261, 313, 365, 417}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.set));
        if (c.zoomLevel) view.setZoomLevel(c.zoomLevel);
        options.rangeRingSet = c.set;
        render();
        expectRadii(radiiRightOfCentre(options.colours.rangeRings), c.radii);
    }
    dump("rings");
}
TEST_F(SceneLayersTest, PeriodicRedrawReusesTheStaticLayer) {
    options.receiver = true;
    render();
    const int rebuilds = scene.staticRebuilds();
    const QPoint receiver(view.surfaceWidth / 2, view.surfaceHeight / 2);
    EXPECT_EQ(bgrAt(receiver + QPoint(10, 0)), options.colours.receiver);

    // The receiver moves; the periodic redraw still shows the cached layer.
    view.NewReceiverPosition(50.2 * kDeg, 8.0 * kDeg);
    view.movepunkt(view.ReceiverPosition);
    view.repaintPPI(false, false);
    EXPECT_EQ(scene.staticRebuilds(), rebuilds);
    EXPECT_EQ(bgrAt(receiver + QPoint(10, 0)), options.colours.receiver);
    // An option change rebuilds it.
    toggleClick(station, Toggle::AirportAltitude);
    EXPECT_EQ(scene.staticRebuilds(), rebuilds + 1);
    EXPECT_EQ(bgrAt(receiver + QPoint(10, 0)), options.colours.background);
    EXPECT_EQ(bgrAt(pixelOf(50.2, 8.0) + QPoint(10, 0)), options.colours.receiver);
}

TEST_F(SceneLayersTest, RangeFigureJoinsTheFarthestPointOfEachSector) {
    options.maximumRange = true;
    RangeStats& range = station.tracks.range;
    // Sector 18 (90 degrees): band 1 farther than band 3; sector 19 equal: the higher band.
    auto put = [&](int sector, int band, double km, double lat, double lon) {
        RangeEntry& e = range.maximum[RangeStats::entryIndex(sector, band)];
        e.range = km;
        e.point.latitude = lat * kDeg;
        e.point.longitude = lon * kDeg;
        sincos(e.point);
    };
    put(18, 1, 100, 50.0, 9.4);
    put(18, 3, 50, 50.0, 8.7);
    put(19, 0, 80, 49.9, 9.1);
    put(19, 2, 80, 49.95, 9.2);
    render();
    dump("range");
    const QPoint a = pixelOf(50.0, 9.4), b = pixelOf(49.95, 9.2);
    // On the line from a to b, within a pixel of its middle.
    EXPECT_GT(
        countColour(QRect((a + b) / 2 - QPoint(1, 1), QSize(3, 3)), options.colours.maximumRange),
        0);

    // The bands in their altitude colours: band 3 in that of 35,000 ft.
    options.rangeDisplay = RangeDisplay::Above30000;
    render();
    const QPoint c = pixelOf(50.0, 8.7);
    const QPoint centre(view.surfaceWidth / 2, view.surfaceHeight / 2);
    EXPECT_GT(
        countColour(QRect((c + centre) / 2 - QPoint(1, 1), QSize(3, 3)), altitudeColour(35000)), 0);
}

TEST_F(SceneLayersTest, BackgroundPictureIsStretchedToItsAnchorAndDroppedWhenMoved) {
    options.osmBackground = true;
    QImage& picture = station.backgrounds.tile;
    picture = QImage(100, 80, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // Made at scale 50 and panned by (10, 0) since: at scale 100 it covers twice the pixels.
    view.tileAnchor = {view.CenterLat, view.CenterLon, 50, 10, 0, true};
    render();
    const int cx = view.surfaceWidth / 2, cy = view.surfaceHeight / 2;
    // left = W/2 - (50 - 10) * 2, right = W/2 + (50 + 10) * 2, top and bottom +-80.
    EXPECT_EQ(bgrAt(cx - 80, cy), 0xFF0000u);
    EXPECT_EQ(bgrAt(cx - 81, cy), options.colours.background);
    EXPECT_EQ(bgrAt(cx + 119, cy + 79), 0xFF0000u);
    EXPECT_EQ(bgrAt(cx + 120, cy), options.colours.background);

    // Mouse-up after a pan: the picture no longer fits and is dropped.
    scene.Image1MouseUp();
    EXPECT_FALSE(options.osmBackground);
    EXPECT_FALSE(view.tileAnchor.valid);
    EXPECT_EQ(bgrAt(cx, cy), options.colours.background);
}

// Zoom and centre at their limits: every layer drawn without a fault, texts without NaN.
TEST_F(SceneLayersTest, ViewAtItsLimitsDrawsSafely) {
    options = ViewOptions{};
    options.rangeRings = options.maximumRange = true;
    options.label = LabelFormat::FourLines;
    for (int lon = -170; lon <= 170; lon += 20)
        addAircraft(0x3C1000 + lon + 170, {{89.9, double(lon), 30000}}, 45, 480);
    struct Case {
        double lat, lon;  // degrees
        int zoomLevel;
    };
    const Case cases[] = {{90, 0, MapView::kMinZoomLevel},
                          {-90, 180, MapView::kMaxZoomLevel},
                          {89.99, -180, MapView::kMaxZoomLevel},
                          {0, 179.999, MapView::kMinZoomLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        view.setCenter(c.lat * kDeg, c.lon * kDeg);
        view.setZoomLevel(c.zoomLevel);
        render();
        view.Image1MouseMove(0, 0, false, false);
        view.Image1MouseMove(view.surfaceWidth / 2, view.surfaceHeight / 2, false, false);
        for (const std::string& text : view.texts.statusPanel)
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(scene.picture().size(), QSize(view.surfaceWidth, view.surfaceHeight));
    }
    // A drag far beyond the pole keeps the centre a number.
    scene.Image1MouseDown(1, 1);
    view.Image1MouseMove(1, 100000, true, false);
    EXPECT_TRUE(std::isfinite(view.CenterLat));
    render();
}

}  // namespace
}  // namespace aerotrace::test
