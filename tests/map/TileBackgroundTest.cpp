// The background picture from map tiles: missing tiles come from the tile server once and are
// kept, a tile pixel lands where the view projects its place, a reply that is no picture is
// thrown away, a server that does not answer holds the window only briefly, and the notice
// before OpenStreetMap tiles comes once.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <numbers>
#include <set>

#include "MapFilesFixture.h"
#include "map/Projection.h"
#include "map/TileNumbers.h"
#include "map/ViewOptionItems.h"
#include "tests/support/LocalHttpServer.h"

using namespace aerotrace;
using namespace aerotrace::testing;
using testsupport::LocalHttpServer;
namespace fs = std::filesystem;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A tile picture in PNG whose pixel (x, y) has the colour pixel(x, y) gives.
template <typename Pixel>
std::string pngTile(Pixel pixel) {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.setPixel(x, y, pixel(x, y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class TileBackgroundTest : public MapFilesTest {
  protected:
    void SetUp() override {
        MapFilesTest::SetUp();
        station.web.osmTiles = server.address("/osm/");
        station.web.mapQuestTiles = server.address("/tiles/1.0.0/osm/");
        station.web.aerialTiles = server.address("/naip/");
        tiles.showNotice = [this] { ++notices; };
        view.setCenter(51 * kDeg, 6 * kDeg);  // zoom scale 100: tile zoom 6
    }
    QRgb pictureAt(double latDeg, double lonDeg) const {
        return pixelAtPlace(station.backgrounds.tile, latDeg, lonDeg);
    }
    std::string tilePath(const char* folder, int x, int y, const char* extension) const {
        return std::string(folder) + "6/" + std::to_string(x) + "/" + std::to_string(y) + extension;
    }

    LocalHttpServer server;
    MapView& view = station.view;
    TileBackground& tiles = station.tileBackground;
    int notices = 0;
};

const QRgb kPaleRed = qRgb(0xFF, 0xC0, 0xC0);
const QRgb kPaleGreen = qRgb(0xC0, 0xFF, 0xC0);

TEST_F(TileBackgroundTest, MissingTilesAreFetchedOnceEachAndStoredOnesAreUsedLater) {
    view.options.backgroundSource = BackgroundSource::OpenStreetMap;
    view.options.srtmBackground = true;
    tiles.OSMmap1Click();
    const std::vector<std::string> asked = server.requests();
    const std::set<std::string> distinct(asked.begin(), asked.end());
    EXPECT_EQ(distinct.size(), asked.size());
    EXPECT_GE(asked.size(), 4u);
    EXPECT_LE(asked.size(), 21u * 21u);
    const std::string centre = tilePath("/osm/", 33, 21, ".png");
    EXPECT_EQ(asked.front(), centre);
    EXPECT_TRUE(view.tileAnchor.valid);
    EXPECT_EQ(view.tileAnchor.centerLat, view.CenterLat);
    EXPECT_EQ(view.tileAnchor.zoomScale, view.ZoomScale);
    EXPECT_TRUE(view.options.osmBackground);
    EXPECT_FALSE(view.options.srtmBackground);
    EXPECT_EQ(station.backgrounds.tile.size(), QSize(view.surfaceWidth, view.surfaceHeight));
    EXPECT_EQ(pictureAt(51, 6), kPaleRed);  // nothing arrived: red, in the pale mode

    // The server now has every tile but the one under the centre.
    const std::string green = pngTile([](int, int) { return qRgb(0, 0xFF, 0); });
    for (const std::string& path : asked)
        if (path != centre) server.serve(path, {200, green});
    tiles.OSMmap1Click();
    EXPECT_EQ(server.requests().size(), 2 * asked.size());
    EXPECT_TRUE(fs::is_regular_file(path("osm/6_32_21.png")));
    EXPECT_EQ(pictureAt(51, 3), kPaleGreen);
    EXPECT_EQ(pictureAt(51, 6), kPaleRed);

    // Only the missing tile is asked for again.
    tiles.OSMmap1Click();
    ASSERT_EQ(server.requests().size(), 2 * asked.size() + 1);
    EXPECT_EQ(server.requests().back(), centre);
    EXPECT_EQ(pictureAt(51, 3), kPaleGreen);
    EXPECT_EQ(notices, 3);  // once in each generation that fetched
}

TEST_F(TileBackgroundTest, ATilePixelLandsWhereTheViewProjectsItsPlace) {
    // Tile 6/33/21 holds red = column, green = row, blue 0x40 in every pixel; it is stored
    // as the MapQuest kind keeps it.
    write("mpq/6_33_21.jpg", pngTile([](int x, int y) { return qRgb(x, y, 0x40); }));
    view.options.backgroundColourMode = BackgroundColourMode::FullColour;
    const TileEdges e = tileEdges({6, 33, 21});
    view.setCenter((e.north + e.south) / 2, (e.west + e.east) / 2);
    tiles.OSMmap1Click();
    EXPECT_EQ(std::count(server.requests().begin(), server.requests().end(),
                         tilePath("/tiles/1.0.0/osm/", 33, 21, ".png")),
              0);
    EXPECT_EQ(notices, 0);

    const double dLat = (e.north - e.south) / 255, dLon = (e.east - e.west) / 255;
    for (const auto& [column, row] : {std::pair{128, 128}, {10, 20}, {200, 240}, {250, 5}}) {
        // The middle of the cell the tile pixel is painted into; rows count from the south.
        const double lat = e.south + (255 - row + 0.5) * dLat;
        const double lon = e.west + (column + 0.5) * dLon;
        MapPoint p;
        p.latitude = lat;
        p.longitude = lon;
        sincos(p);
        view.projection().movepunkt(p);
        const int px = p.x + view.surfaceWidth / 2, py = p.y + view.surfaceHeight / 2;
        if (px < 0 || py < 0 || px >= view.surfaceWidth || py >= view.surfaceHeight) continue;
        const QRgb got = station.backgrounds.tile.pixel(px, py);
        EXPECT_NEAR(qRed(got), column, 1) << column << " " << row;
        EXPECT_NEAR(qGreen(got), row, 1) << column << " " << row;
        EXPECT_EQ(qBlue(got), 0x40);
    }
    // The tiles beside it were not to be had: red, full colour.
    EXPECT_EQ(pictureAt(e.north / kDeg + 1, (e.west + e.east) / 2 / kDeg), qRgb(0xFF, 0, 0));
}

TEST_F(TileBackgroundTest, AReplyThatIsNoPictureIsDeletedAndShownAsMissing) {
    view.options.backgroundSource = BackgroundSource::MapQuestAerial;
    server.serve(tilePath("/naip/", 33, 21, ".jpg"), {200, std::string(4000, 'x')});
    tiles.OSMmap1Click();
    EXPECT_EQ(server.requests().front(), tilePath("/naip/", 33, 21, ".jpg"));
    EXPECT_FALSE(fs::exists(path("aer/6_33_21.jpg")));
    EXPECT_EQ(pictureAt(51, 6), kPaleRed);
    EXPECT_EQ(notices, 0);
}

TEST_F(TileBackgroundTest, AServerThatDoesNotAnswerHoldsAGenerationOnlyBriefly) {
    view.options.backgroundSource = BackgroundSource::OpenStreetMap;
    station.options.skipOsmNotice = true;
    LocalHttpServer::Answer silence;
    silence.silent = true;
    for (int x = 23; x <= 43; ++x)
        for (int y = 11; y <= 31; ++y) server.serve(tilePath("/osm/", x, y, ".png"), silence);
    tiles.limits.idleTimeout = std::chrono::milliseconds(100);
    tiles.limits.totalTimeout = std::chrono::milliseconds(200);
    tiles.failedDownloadBudget = std::chrono::milliseconds(250);
    tiles.OSMmap1Click();
    EXPECT_GE(server.requests().size(), 1u);
    EXPECT_LE(server.requests().size(), 3u);
    EXPECT_EQ(pictureAt(51, 6), kPaleRed);
    EXPECT_EQ(notices, 0);  // "/M"
}

TEST_F(TileBackgroundTest, TheViewItemShowsOnlyAPictureMadeForTheCurrentSource) {
    toggleClick(station, Toggle::OsmBackground);
    EXPECT_FALSE(view.options.osmBackground);  // no picture yet

    view.tileAnchor.valid = true;
    view.options.srtmBackground = true;
    toggleClick(station, Toggle::OsmBackground);
    EXPECT_TRUE(view.options.osmBackground);
    EXPECT_FALSE(view.options.srtmBackground);

    choiceClick(station, Choice::BackgroundSource, int(BackgroundSource::MapQuestOsm));
    choiceClick(station, Choice::BackgroundSource, int(BackgroundSource::Srtm));
    EXPECT_TRUE(view.tileAnchor.valid);  // the same source again, or the relief picture
    choiceClick(station, Choice::BackgroundSource, int(BackgroundSource::MapQuestAerial));
    EXPECT_FALSE(view.tileAnchor.valid);
}

}  // namespace
