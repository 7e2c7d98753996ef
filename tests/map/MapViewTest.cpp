/*
 * Checks the map view without a window: zoom, panning, mouse read-outs, redraws, the projection
 * pass, go-to commands, the receiver position and window sizes. Each test acts on the view of a
 * real Station, whose map and message box outlets are replaced by recorders. Input changes the
 * centre or scale, the view projects its points again, and the recording scene notes the redraw.
 * Most expected numbers follow from the starting state: centre 51 N 6 E, scale 100 and a surface
 * of 633 by 663 pixels.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "map/MapView.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
const std::string deg(1, kDegreeSign);

// Stands in for the scene, which draws into a window: records what it is asked to draw.
class RecordingScene : public MapOutlet {
  public:
    void zeichne(bool rebuildStatic) override {
        ++drawings;
        lastRebuildStatic = rebuildStatic;
        // The flag is cleared before the throw, so exactly one drawing fails and the next
        // succeeds. The failed call has already been counted.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no canvas");
        }
    }
    void viewTextsChanged() override { ++textUpdates; }
    int drawings = 0;
    int textUpdates = 0;
    bool lastRebuildStatic = false;
    bool failNext = false;
};

// Answers each question with a preset value, which is Cancel until a test changes it, and keeps
// the title and text joined by a bar for comparison.
class AnsweringBox : public MessageBoxOutlet {
  public:
    bool confirm(std::string_view title, std::string_view text) override {
        asked = std::string(title) + "|" + std::string(text);
        return answer;
    }
    bool answer = false;
    std::string asked;
};

class MapViewTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // The folder must exist before the station is built from its path, and the reference below
    // binds to the finished station, so the order of these members matters.
    Station station{256, dir.path().toStdString() + "/"};
    MapView& view = station.view;
    RecordingScene scene;
    AnsweringBox box;

    void SetUp() override {
        station.outlets.map = &scene;
        station.outlets.messageBox = &box;
    }
};

}  // namespace

// --- Zoom -------------------------------------------------------------------------------------

TEST_F(MapViewTest, ZoomLevelSetsScaleLabelsAndTheBackgroundCommand) {
    struct Case {
        int level;
        double scale;
        std::string label2, label4;
    };
    // s = level^1.1; E-W span round(633 / s * 57) NM.
    for (const Case& c :
         {Case{16, 21.11, "E-W: 1709 NM", "ZOOM 21"}, Case{56, 83.76, "E-W: 431 NM", "ZOOM 84"},
          Case{110, 176.0, "E-W: 205 NM", "ZOOM 176"}}) {
        // Going through 57 makes the step to 56 a real change. Without it the scale would stay at
        // its starting value of 100 instead of 56^1.1 = 83.76.
        view.setZoomLevel(c.level == 56 ? 57 : c.level);  // 56 is where the view starts
        view.setZoomLevel(c.level);
        EXPECT_EQ(view.ZoomLevel(), c.level);
        EXPECT_NEAR(view.ZoomScale, c.scale, 0.01);
        EXPECT_EQ(view.texts.label2, c.label2);
        EXPECT_EQ(view.texts.label4, c.label4);
        EXPECT_TRUE(view.texts.backgroundCommandEnabled);
        EXPECT_EQ(view.texts.backgroundButtonImage, 12);
    }
}

// Levels run from 16 to 110; 500 and -3 end at the nearer limit. A button press at a limit must
// not cost a redraw.
TEST_F(MapViewTest, ZoomClampsAndChangesNothingAtTheLimits) {
    EXPECT_EQ(view.ZoomLevel(), 56);
    EXPECT_EQ(view.ZoomScale, 100.0);  // until the first zoom change
    view.setZoomLevel(500);
    EXPECT_EQ(view.ZoomLevel(), 110);
    const int drawings = scene.drawings;
    view.ToolButton5Click();  // "zoom in" at the top
    EXPECT_EQ(view.ZoomLevel(), 110);
    EXPECT_EQ(scene.drawings, drawings);
    view.setZoomLevel(-3);
    EXPECT_EQ(view.ZoomLevel(), 16);
    view.ToolButton6Click();
    EXPECT_EQ(view.ZoomLevel(), 16);
    view.ToolButton5Click();
    EXPECT_EQ(view.ZoomLevel(), 17);
    EXPECT_TRUE(scene.lastRebuildStatic);
}

// --- Panning --------------------------------------------------------------------------------

TEST_F(MapViewTest, DraggingLeftAtSixtyNorthMovesTheCentreEast) {
    view.setCenter(60 * kDeg, 6 * kDeg);
    // Each background has its own scale, so its anchor moves by the dragged pixels times that
    // scale over the view's: -100 * 100 / 100 = -100 for the tiles and -100 * 50 / 100 = -50 for
    // the other.
    view.tileAnchor.zoomScale = 100;
    view.srtmAnchor.zoomScale = 50;
    view.startDrag(400, 300);
    view.Image1MouseMove(300, 300, true, false);
    // 100 px * 57 / 100 / 60 degrees of arc, divided by cos 60.
    EXPECT_NEAR(view.CenterLon / kDeg, 6 + 1.9, 1e-9);
    EXPECT_NEAR(view.CenterLat / kDeg, 60, 1e-12);
    EXPECT_EQ(view.tileAnchor.x, -100);
    EXPECT_EQ(view.srtmAnchor.x, -50);
    // The last position follows the mouse, so the next move counts from here: 60 px down and
    // nothing sideways.
    EXPECT_EQ(view.lastX, 300);
    // Dragging down moves the world down: the centre goes north.
    view.Image1MouseMove(300, 360, true, false);
    EXPECT_NEAR(view.CenterLat / kDeg, 60 + 60 * 0.57 / 60, 1e-9);
    // The sine and cosine of the centre are stored beside it and must be renewed with each change
    // of latitude, or points would be projected around the old centre.
    EXPECT_NEAR(view.sinCenterLat, std::sin(view.CenterLat), 1e-15);
    EXPECT_EQ(view.tileAnchor.y, 60);
    EXPECT_TRUE(scene.lastRebuildStatic);
}

TEST_F(MapViewTest, MouseMovesWithoutADragOnlyReadOut) {
    const int drawings = scene.drawings;
    // Held buttons alone do not pan or zoom: a drag has to be opened by startDrag, and it is over
    // after endDrag.
    view.Image1MouseMove(100, 100, true, true);
    EXPECT_EQ(scene.drawings, drawings);
    EXPECT_NEAR(view.CenterLon, 6 * kDeg, 1e-15);
    view.startDrag(100, 100);
    view.endDrag();
    view.Image1MouseMove(300, 300, true, false);
    EXPECT_NEAR(view.CenterLon, 6 * kDeg, 1e-15);
}

TEST_F(MapViewTest, DraggingAcrossTheDateLineWrapsButTheButtonsDoNot) {
    view.setCenter(0, 179.9 * kDeg);
    view.startDrag(300, 300);
    view.Image1MouseMove(280, 300, true, false);  // 20 px = 0.19 degrees east
    // 180.09 degrees comes back as -179.91.
    EXPECT_NEAR(view.CenterLon / kDeg, 179.9 + 0.19 - 360, 1e-9);

    view.setCenter(0, 179.99 * kDeg);
    // The button leaves the centre at 180.0375 degrees, so code that reads CenterLon must accept
    // values a little beyond pi.
    view.ToolButton3Click();  // "move world to the left": 5 px = 0.0475 degrees east
    EXPECT_NEAR(view.CenterLon / kDeg, 179.99 + 0.0475, 1e-9);
    EXPECT_GT(view.CenterLon, std::numbers::pi);
}

TEST_F(MapViewTest, MoveButtonsStepFivePixels) {
    view.tileAnchor.zoomScale = 200;
    // Five pixels at 57 NM per 100 px are 2.85 NM, or 0.0475 degrees of latitude. The tile anchor,
    // at twice the view's scale, moves 10 px for the same step.
    const double step = 285.0 / 100 / 60;  // degrees at s = 100
    view.ToolButton1Click();               // world down: centre north
    EXPECT_NEAR(view.CenterLat / kDeg, 51 + step, 1e-9);
    EXPECT_NEAR(view.cosCenterLat, std::cos(view.CenterLat), 1e-15);
    EXPECT_EQ(view.tileAnchor.y, 10);
    view.ToolButton2Click();
    EXPECT_NEAR(view.CenterLat / kDeg, 51, 1e-9);
    EXPECT_EQ(view.tileAnchor.y, 0);
    view.ToolButton4Click();  // world right: centre west
    // A step in longitude is divided by the cosine of the latitude, here to about 0.0755 degrees,
    // so that the picture still moves five pixels.
    EXPECT_NEAR(view.CenterLon / kDeg, 6 - step / std::cos(view.CenterLat), 1e-9);
    EXPECT_EQ(view.tileAnchor.x, 10);
    view.ToolButton3Click();
    EXPECT_NEAR(view.CenterLon / kDeg, 6, 1e-9);
    EXPECT_EQ(view.tileAnchor.x, 0);
}

TEST_F(MapViewTest, RightDragZoomsInSixPixelSteps) {
    view.startDrag(300, 300);
    // A move too short for a level must leave the last position at 300. The next one then counts
    // 13 px and gives two levels; counted from 295 it would be 8 px and give one.
    view.Image1MouseMove(300, 295, false, true);  // 5 px: not yet
    EXPECT_EQ(view.ZoomLevel(), 56);
    view.Image1MouseMove(300, 287, false, true);  // 13 px up: 13 div 6 = 2 levels in
    EXPECT_EQ(view.ZoomLevel(), 58);
    // The odd pixel left over from 13 = 2 * 6 + 1 is dropped, since the last position moves all
    // the way to the mouse.
    EXPECT_EQ(view.lastY, 287);
    view.Image1MouseMove(300, 300, false, true);  // 13 px down: 2 levels out
    EXPECT_EQ(view.ZoomLevel(), 56);
}

// --- Read-outs ------------------------------------------------------------------------------

TEST_F(MapViewTest, MouseReadsRangeAndCoordinate) {
    // The surface centre is (316.5, 331.5); 100 px right of it at s = 100.
    view.Image1MouseMove(416, 331, false, false);
    // The mouse is 99.5 px from the centre, and 99.5 * 0.57 is about 56.7 NM.
    EXPECT_EQ(view.texts.statusPanel[1], "Range: 57 NM = 103 km");
    view.Image1MouseMove(316, 331, false, false);
    // Half a pixel up and left of the centre.
    EXPECT_EQ(view.texts.statusPanel[1], "Range: 0 NM = 0 km");
    // At scale 100 the globe has a radius of 6000 px, so half a pixel is 0.0048 degrees of
    // latitude. Divided by cos 51 it is 0.0076 degrees of longitude, which gives 5.9924.
    EXPECT_EQ(view.texts.statusPanel[2], "Koord: 51.0048" + deg + " N / 5.9924" + deg + " E");
    EXPECT_GT(scene.textUpdates, 0);

    view.setZoomLevel(16);
    // At level 16 the globe's radius is 60 * 21.11, about 1267 px. A mouse 1300 px from the centre
    // is off the globe, where no coordinate exists.
    view.Image1MouseMove(316 + 1300, 331, false, false);
    EXPECT_EQ(view.texts.statusPanel[1], "Range: --");
    EXPECT_EQ(view.texts.statusPanel[2], "Koord: --");
}

TEST_F(MapViewTest, RangeReadOutMatchesKnownCityDistances) {
    // Published great-circle distances: London-Paris 344 km, Frankfurt-Munich 304 km,
    // Berlin-Paris 878 km. The read-out is in NM on the program's 3424 NM globe, close to
    // the true distance in NM (km / 1.852).
    struct Case {
        double fromLat, fromLon, toLat, toLon, km;
    };
    for (const Case c : {Case{51.5074, -0.1278, 48.8566, 2.3522, 344},
                         Case{50.1109, 8.6821, 48.1351, 11.5820, 304},
                         Case{52.5200, 13.4050, 48.8566, 2.3522, 878}}) {
        view.setZoomLevel(16);  // wide enough to keep Paris in sight of Berlin
        view.setCenter(c.fromLat * kDeg, c.fromLon * kDeg);
        MapPoint target;
        target.latitude = c.toLat * kDeg;
        target.longitude = c.toLon * kDeg;
        sincos(target);
        view.movepunkt(target);
        ASSERT_TRUE(target.visible);
        // Projected points count from the surface centre, the mouse from the corner, hence the
        // half width and height.
        view.Image1MouseMove(view.surfaceWidth / 2 + target.x, view.surfaceHeight / 2 + target.y,
                             false, false);
        int nm = 0;
        ASSERT_EQ(std::sscanf(view.texts.statusPanel[1].c_str(), "Range: %d NM", &nm), 1);
        // One percent allows for the simple globe, 1.5 NM for rounding. London to Paris is 185.7
        // NM, so about 3.4 NM of error is accepted.
        EXPECT_NEAR(nm, c.km / 1.852, c.km / 1.852 * 0.01 + 1.5) << view.texts.statusPanel[1];

        // And the coordinate read at that pixel is the target's.
        const MapPoint back =
            view.xy2koord(view.surfaceWidth / 2 + target.x, view.surfaceHeight / 2 + target.y);
        // 0.05 degrees are 3 NM, little more than the 2.7 NM that one pixel covers at this level.
        EXPECT_NEAR(back.latitude / kDeg, c.toLat, 0.05);
        EXPECT_NEAR(back.longitude / kDeg, c.toLon, 0.05);
    }
}

TEST_F(MapViewTest, TextsFollowTheChosenFormats) {
    view.options.coordinateFormat = CoordinateFormat::DecimalMinutes;
    EXPECT_EQ(view.koordtostr_Grad(-0.5), "-0" + deg + " 30.00'");
    EXPECT_EQ(view.rad2instr(181 * kDeg), "181");
    // The menu item changes the view's own option, so the same angle of 181 degrees reads
    // differently before and after.
    view.N03591Click();  // "-180 ... +180"
    EXPECT_EQ(view.rad2instr(181 * kDeg), "-179");
    view.N03601Click();
    EXPECT_EQ(view.rad2instr(181 * kDeg), "181");
}

// --- Redraw ---------------------------------------------------------------------------------

TEST_F(MapViewTest, ReprojectingRedrawResetsHighlightAndShowsTheCentre) {
    // Both counters start away from zero to show which redraw clears which: any redraw restarts
    // the paint tick, but the highlight ends when the points are projected again.
    station.selection.selectionHold = 30;
    station.counters.paintTick = 40;
    view.repaintPPI(false, false);
    EXPECT_EQ(station.selection.selectionHold, 30);
    EXPECT_EQ(station.counters.paintTick, 0);
    EXPECT_EQ(scene.drawings, 1);

    view.repaintPPI(true, false);
    EXPECT_EQ(station.selection.selectionHold, 0);
    EXPECT_TRUE(scene.lastRebuildStatic);
    EXPECT_EQ(view.texts.statusPanel[0], "Center: Lat=51.0000" + deg + " Long= 6.0000" + deg);
    view.repaintPPI(false, false);
    EXPECT_FALSE(scene.lastRebuildStatic);
    // The second argument asks for a new static layer without a new projection. The plain redraw
    // before it shows that the request does not linger.
    view.repaintPPI(false, true);
    EXPECT_TRUE(scene.lastRebuildStatic);
}

TEST_F(MapViewTest, FailedDrawingIsLoggedAndTheStaticLayerStaysMarked) {
    station.options.errorLogEnabled = true;
    station.logs.StartErrorLog();
    // The exception must end inside repaintPPI, or the test would stop here. The static layer
    // stays marked until a drawing succeeds, so a failed rebuild is made up by a later plain
    // redraw.
    scene.failNext = true;
    view.repaintPPI(false, true);  // throws inside the scene
    EXPECT_TRUE(view.staticLayerDirty());
    view.repaintPPI(false, false);  // the next periodic redraw rebuilds it
    EXPECT_TRUE(scene.lastRebuildStatic);
    EXPECT_FALSE(view.staticLayerDirty());
    // The log is closed before it is read, so that its entry is in the file.
    station.logs.StopErrorLog();

    std::ifstream in(station.logs.errorPath(), std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("Zeichne"), std::string::npos) << log.str();
}

// --- Projection pass --------------------------------------------------------------------------

TEST_F(MapViewTest, PassProjectsRegisteredListsInOrderWhileTheirItemIsChecked) {
    std::string order;
    // Makes a layer callback that adds its letter to the shared string, so the string shows which
    // layers ran and in what order.
    auto note = [&order](char c) { return [&order, c](const Projection&) { order += c; }; };
    // Registered out of order on purpose: the pass must follow its own order, not that of
    // registration.
    view.addProjectionLayer(ProjectionLayer::Gpx, note('g'));
    view.addProjectionLayer(ProjectionLayer::Towns, note('t'));
    view.addProjectionLayer(ProjectionLayer::States, note('s'));
    view.addProjectionLayer(ProjectionLayer::Airports, note('a'));
    view.addProjectionLayer(ProjectionLayer::GroundRadar, note('r'));
    view.addProjectionLayer(ProjectionLayer::AtsRoutes, note('v'));
    view.addProjectionLayer(ProjectionLayer::StateNames, note('n'));

    view.move();  // defaults: states, names, towns, airports on; routes, radar, GPX off
    EXPECT_EQ(order, "snta");
    order.clear();
    view.options.gpxOverlay = view.options.atsRoutes = true;
    station.options.groundRadar = true;
    // State names have their own switch, so they are still projected with the states off.
    view.options.towns = view.options.states = false;
    view.move();
    EXPECT_EQ(order, "navrg");
}

TEST_F(MapViewTest, GridIsRebuiltPerZoomAndEmptiedWhenHidden) {
    view.move();  // s = 100: every degree
    // 361 meridians of 181 points and 181 parallels of 361 points, each with two breaks: 361 * 183
    // + 181 * 363 = 131766.
    EXPECT_EQ(view.GridPoints.size(), 131766u);
    view.setZoomLevel(22);  // s = 29.97: every ten degrees
    // The 37 meridians and 19 parallels drawn give 37 * 183 + 19 * 363 = 13668 entries. The 486
    // lines left out still add two breaks each, 972 more.
    EXPECT_EQ(view.GridPoints.size(), 14640u);
    // The first meridian, 180 W, is drawn at every scale: break, 181 points, break.
    EXPECT_TRUE(view.GridPoints[0].isBreak());
    EXPECT_NEAR(view.GridPoints[1].longitude, -std::numbers::pi, 1e-15);
    EXPECT_NEAR(view.GridPoints[1].latitude, -std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(view.GridPoints[181].latitude, std::numbers::pi / 2, 1e-15);
    EXPECT_TRUE(view.GridPoints[182].isBreak());
    EXPECT_NEAR(view.GridPoints[1].cosLat, 0, 1e-15);
    // A point of the grid near the centre is on screen.
    bool anyVisible = false;
    // Breaks are left out, since a visible flag on one would prove nothing about the grid.
    for (const MapPoint& p : view.GridPoints.points()) anyVisible |= p.visible && !p.isBreak();
    EXPECT_TRUE(anyVisible);

    view.options.grid = false;
    view.move();
    // The list is emptied, not just left undrawn, so no points of an old scale remain.
    EXPECT_TRUE(view.GridPoints.empty());
}

TEST_F(MapViewTest, PassProjectsReceiverAndTracksOfUsedAircraft) {
    const int slot = 1;
    station.planes[slot].used = true;
    // The track takes degrees, while the predicted position below is set in radians.
    station.tracks.AppendTrackPoint(slot, 51.5, 6.0, 30000, 1.0);
    MapPoint& predicted = station.planes[slot].predicted;
    predicted.latitude = 51.6 * kDeg;
    predicted.longitude = 6 * kDeg;
    sincos(predicted);
    predicted.setPayloadTime(1.0);
    // The points are still on the near side of the globe, but some 4700 px north of the centre and
    // so far outside the surface.
    view.setCenter(0, 0);  // far away: the points are hidden
    view.move();
    EXPECT_FALSE(station.planes[slot].track[0].visible);
    EXPECT_FALSE(predicted.visible);
    EXPECT_FALSE(view.ReceiverPosition.visible);

    view.setCenter(51.5 * kDeg, 6 * kDeg);
    view.move();
    EXPECT_TRUE(station.planes[slot].track[0].visible);
    EXPECT_EQ(station.planes[slot].track[0].x, 0);
    EXPECT_TRUE(predicted.visible);
    // y grows downwards, so a point north of the centre is negative: 6000 * sin 0.1 degrees =
    // 10.47, cut to 10.
    EXPECT_EQ(predicted.y, -10);  // 0.1 degree north: 6000 sin 0.1 deg
    EXPECT_TRUE(view.ReceiverPosition.visible);
    EXPECT_EQ(view.ReceiverPosition.y, 52);  // half a degree south: 6000 sin 0.5 deg

    view.setCenter(0, 0);
    // With aircraft off the pass skips the tracks, so the point stays marked visible although the
    // centre has moved far away. The flag is valid just for the last pass that covered the point.
    view.options.aircraft = false;  // the track keeps its last projection
    view.move();
    EXPECT_TRUE(station.planes[slot].track[0].visible);
}

// --- Go to and the receiver -----------------------------------------------------------------

TEST_F(MapViewTest, GoToCommandsCentreTheViewAndDropTheBackgrounds) {
    // The anchors are made valid by hand, so that a jump can be seen to drop them. Backgrounds
    // fetched for the old centre do not fit the new one.
    auto backgroundsValid = [this] { view.tileAnchor.valid = view.srtmAnchor.valid = true; };
    backgroundsValid();
    view.gotoPrague1Click();
    EXPECT_NEAR(view.CenterLat / kDeg, 50.04755, 1e-5);
    EXPECT_NEAR(view.CenterLon / kDeg, 14.344917, 1e-5);
    EXPECT_FALSE(view.tileAnchor.valid);
    EXPECT_FALSE(view.srtmAnchor.valid);
    EXPECT_NEAR(view.sinCenterLat, std::sin(view.CenterLat), 1e-15);

    view.N001Click();
    EXPECT_EQ(view.CenterLat, 0);
    EXPECT_EQ(view.CenterLon, 0);

    view.NewReceiverPosition(-33.9 * kDeg, 151.2 * kDeg);
    view.gotoReceiverlocation1Click();
    // Compared exactly: the stored radians are taken over without a detour through degrees.
    EXPECT_EQ(view.CenterLat, -33.9 * kDeg);
    EXPECT_EQ(view.CenterLon, 151.2 * kDeg);

    backgroundsValid();
    const int drawings = scene.drawings;
    // Longitude comes first. Two differences of 0.002 degrees add up to about 0.00007 rad, below
    // the limit, so neither the redraw nor the loss of the backgrounds happens.
    view.gotoOrt(151.2 + 0.002, -33.9 + 0.002);  // within 0.0001 rad in sum: stays
    EXPECT_EQ(scene.drawings, drawings);
    EXPECT_TRUE(view.tileAnchor.valid);
    view.gotoOrt(8.6, 50.1);
    EXPECT_EQ(scene.drawings, drawings + 1);
    EXPECT_NEAR(view.CenterLat / kDeg, 50.1, 1e-12);
    EXPECT_NEAR(view.CenterLon / kDeg, 8.6, 1e-12);
    EXPECT_FALSE(view.tileAnchor.valid);
}

TEST_F(MapViewTest, SettingTheReceiverAsksFirstAndResetsTheRangeTables) {
    // One entry of each table gets a value of its own, so that a reset, or its absence after
    // Cancel, can be seen.
    station.tracks.range.maximum[7].range = 250;
    station.tracks.range.minimum[7].range = 3;
    view.setCenter(50.1 * kDeg, 8.6 * kDeg);

    view.setReceiverLocation1Click();  // Cancel
    EXPECT_EQ(box.asked,
              "WARNING|This will change the position of the ADS-B receiver !\nAre you shure ?");
    EXPECT_NEAR(view.ReceiverPosition.latitude / kDeg, 51, 1e-12);
    EXPECT_EQ(station.tracks.range.maximum[7].range, 250);

    box.answer = true;
    view.setReceiverLocation1Click();
    EXPECT_EQ(view.ReceiverPosition.latitude, 50.1 * kDeg);
    EXPECT_EQ(view.ReceiverPosition.longitude, 8.6 * kDeg);
    EXPECT_NEAR(view.ReceiverPosition.cosLat, std::cos(50.1 * kDeg), 1e-15);
    // The whole table is reset, not just the marked entry: maximum to 0, minimum to 200, with the
    // points placed on the new receiver. Ranges measured from the old place would be meaningless.
    for (int i = 0; i < kRangeEntries; ++i) {
        EXPECT_EQ(station.tracks.range.maximum[i].range, 0.0);
        EXPECT_EQ(station.tracks.range.minimum[i].range, 200.0);
        EXPECT_EQ(station.tracks.range.maximum[i].point.latitude, 50.1 * kDeg);
        EXPECT_EQ(station.tracks.range.minimum[i].point.longitude, 8.6 * kDeg);
    }
}

TEST_F(MapViewTest, RangeItemsSwitchTheRangeDisplayOn) {
    view.rangeDisplayClick(RangeDisplay::From20000);
    EXPECT_EQ(view.options.rangeDisplay, RangeDisplay::From20000);
    EXPECT_TRUE(view.options.maximumRange);
    EXPECT_TRUE(scene.lastRebuildStatic);

    view.options.maximumRange = false;
    // Each click flips the minimum display and switches the range display on with it. Clicking
    // again ends the minimum but leaves the range display on.
    view.showMinimumonly1Click();
    EXPECT_TRUE(view.options.showMinimum);
    EXPECT_TRUE(view.options.maximumRange);
    view.showMinimumonly1Click();
    EXPECT_FALSE(view.options.showMinimum);
    EXPECT_TRUE(view.options.maximumRange);

    const int drawings = scene.drawings;
    view.showpredictedposition1Click();
    // Predicted positions are on at first, so one click turns them off.
    EXPECT_FALSE(view.options.showPredictedPosition);
    EXPECT_EQ(scene.drawings, drawings);  // no redraw
}

// --- Window geometry ------------------------------------------------------------------------

TEST_F(MapViewTest, WindowSizeKeepsTheMinimumAndSizesTheMap) {
    // A window below 1280 by 800 is treated as that size. The map is 647 px narrower and 137 px
    // lower than the window: 1920 by 1080 gives 1273 by 943.
    view.FormResize(1000, 600);
    EXPECT_EQ(view.mapArea.windowWidth, 1280);
    EXPECT_EQ(view.mapArea.windowHeight, 800);
    EXPECT_EQ(view.surfaceWidth, 633);
    EXPECT_EQ(view.surfaceHeight, 663);

    view.FormResize(1920, 1080);
    EXPECT_EQ(view.surfaceWidth, 1273);
    EXPECT_EQ(view.surfaceHeight, 943);
    // Resizing keeps the scale, so a wider surface shows more miles and the label must be renewed.
    EXPECT_EQ(view.texts.label2, "E-W: 726 NM");  // 1273 / 100 * 57

    // A double click switches between the maximised map, which leaves 24 px of the window's width,
    // and the normal layout.
    view.Image1DblClick();  // maximised
    EXPECT_TRUE(station.options.displayMaximised);
    EXPECT_EQ(view.surfaceWidth, 1920 - 24);
    view.Image1DblClick();
    EXPECT_EQ(view.surfaceWidth, 1273);
}
