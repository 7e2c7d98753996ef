// A busy scene: demo traffic over a small geography with every layer on, against a reference
// picture; and the static layer's cache.
#include <QDir>
#include <QFile>
#include <cmath>

#include "SceneFixture.h"
#include "intake/Replay.h"
#include "map/MapFiles.h"

namespace aerotrace::test {
namespace {

// The shipped maps: the world outline, the western European region with its state names,
// the towns, airports and runways.
void loadShippedMaps(Station& station) {
    const QString data = QStringLiteral(AEROTRACE_SOURCE_DIR "/data");
    // The loaders read "extra/..." below the program folder.
    ASSERT_TRUE(
        QFile::link(data + "/extra", QString::fromStdString(station.programFolder) + "extra"));
    MapFiles& files = station.mapFiles;
    files.loadWorldOutline();
    files.LoadAllMaps((data + "/maps/europe/west").toStdString());
    files.LoadTowns();
    ASSERT_GT(files.LoadPorts((data + "/extra/GlobalAirportDatabase_dos.txt").toStdString()), 0);
    files.Load_apt_out((data + "/ssb1/world_apt.out").toStdString());
    ASSERT_GT(station.maps.DetailedOutline.size(), 1000u);
    ASSERT_GT(station.maps.towns.size(), 10u);
}

// An airport with ILS, a route, a radar site and a GPX track around 51 N 6 E, where the demo
// traffic flies.
void addRoutesAndOverlays(MapLists& maps) {
    AirportRecord* airport = maps.airports.append();
    airport->icao = "EDDL";
    airport->iata = "DUS";
    airport->position = at(51.289, 6.767);
    airport->runways[0].designator = "05R";
    airport->runways[0].endA = at(51.280, 6.745);
    airport->runways[0].endB = at(51.297, 6.792);
    airport->runways[1].designator = "05L";
    airport->runways[1].endA = at(51.284, 6.740);
    airport->runways[1].endB = at(51.296, 6.773);
    airport->runways[1].type = 2;
    IlsSlot& ils = maps.airports.ils(maps.airports.size() - 1)[0];
    ils.designator = "05R";
    const double ilsPoints[][2] = {{51.280, 6.745}, {51.22, 6.58}, {51.22, 6.58},
                                   {51.215, 6.60},  {51.22, 6.58}, {51.225, 6.56}};
    for (int i = 0; i < 6; ++i) ils.points[i] = at(ilsPoints[i][0], ilsPoints[i][1]);
    maps.ilsCount = 1;

    for (int i = 0; i <= 10; ++i) maps.AtsPoints.push(at(50.2 + i * 0.16, 4.2 + i * 0.33));
    maps.AtsPoints.push(MapPoint{});
    RadarSite* radar = maps.radarSites.append();
    radar->name = "Auenhausen";
    radar->position = at(51.62, 7.55);
    for (int i = 0; i <= 20; ++i)
        maps.GpxPoints.push(at(50.5 + 0.2 * std::cos(i * 0.3), 5.4 + 0.3 * std::sin(i * 0.3)));
    maps.GpxPoints.push(MapPoint{});
}

class BusySceneTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        view.surfaceWidth = 633;
        view.surfaceHeight = 663;
        view.setCenter(51.0 * kDeg, 6.0 * kDeg);
        view.NewReceiverPosition(51.0 * kDeg, 6.0 * kDeg);
        ViewOptions fresh;
        fresh.rangeRings = fresh.maximumRange = fresh.gpxOverlay = fresh.atsRoutes = true;
        fresh.airportIls = true;
        fresh.label = LabelFormat::ThreeLines;
        fresh.showMinimum = true;
        options = fresh;
        station.options.groundRadar = true;
        loadShippedMaps(station);
        addRoutesAndOverlays(station.maps);
    }

    // Two minutes of the demo recording, fed as fast as the cycles run.
    void replayDemo() {
        Replay replay(station);
        station.cycle.serialSource = &replay;
        ASSERT_TRUE(replay.open(AEROTRACE_SOURCE_DIR "/data/demo.rec", 0, false));
        station.cycle.reset();
        for (int i = 0; i < 7500 && !replay.finished(); ++i) station.cycle.Timer1Timer();
        station.cycle.serialSource = &station.decoderLink;
    }
};

// Pixels whose colour differs from the reference by more than a small step in any channel;
// font rendering aside, the scene is drawn without smoothing, so pictures repeat exactly.
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++n;
        }
    return n;
}

TEST_F(BusySceneTest, MatchesTheReferencePicture) {
    replayDemo();
    int used = 0;
    for (int slot = 0; slot <= station.planes.maxSlot(); ++slot) used += station.planes[slot].used;
    ASSERT_GT(used, 20);
    station.selection.mapSelected = 3;
    render();
    dump("busy");

    const QString reference = AEROTRACE_SOURCE_DIR "/tests/map/reference/busy_scene.png";
    if (qEnvironmentVariableIsSet("AEROTRACE_SCENE_UPDATE")) scene.picture().save(reference);
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), scene.picture().size()) << "missing " << reference.toStdString();
    // Tolerance: at most 0.5 % of the pixels may differ (a glyph or a rounding of a line).
    const int total = expected.width() * expected.height();
    EXPECT_LE(differingPixels(scene.picture(), expected), total / 200);
}

// Through the replay the tracks were drawn piece by piece as they grew; drawn afresh they
// look the same (a thinned track may leave a pixel of its dropped points).
TEST_F(BusySceneTest, TracksDrawnAsTheyGrewMatchTracksDrawnAfresh) {
    options.rangeRings = options.maximumRange = false;
    replayDemo();
    view.repaintPPI(false, false);  // marks the last interrogator replies, once
    view.repaintPPI(false, false);
    const QImage grown = scene.picture().copy();
    const int rebuilds = scene.trackRebuilds();
    scene.invalidateTracks();
    view.repaintPPI(false, false);
    EXPECT_EQ(scene.trackRebuilds(), rebuilds + 1);
    EXPECT_LE(differingPixels(grown, scene.picture()), 20);
}

}  // namespace
}  // namespace aerotrace::test
