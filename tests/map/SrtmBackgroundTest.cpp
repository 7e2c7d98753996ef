// The SRTM relief picture: the cell pictures of the view come from the server once and are
// kept, cells the server has no picture for are remembered as sea, a cell pixel lands where
// the view projects its place, a server that does not answer spoils neither the stored cells
// nor the land table, and a view of too many cells is refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <numbers>
#include <set>

#include "MapFilesFixture.h"
#include "map/Projection.h"
#include "map/SrtmCells.h"
#include "map/ViewOptionItems.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"

using namespace aerotrace;
using namespace aerotrace::testing;
using testsupport::LocalHttpServer;
namespace fs = std::filesystem;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A cell picture in JPEG: the northern half one colour, the southern half another.
std::string jpegCell(QRgb north, QRgb south, int side = 64) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, y < side / 2 ? north : south);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy even at quality 95, so colours read back from a cell are compared with near()
    // and not for equality.
    image.save(&buffer, "JPG", 95);
    return bytes.toStdString();
}

// Each channel may be off by at most 23. That still keeps the test colours apart: kNavy and kBlue,
// the closest pair, differ by 32 in red and green and by 96 in blue.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

const QRgb kRed = qRgb(0xE0, 0x20, 0x20);
const QRgb kBlue = qRgb(0x20, 0x20, 0xE0);
const QRgb kGreen = qRgb(0x20, 0xE0, 0x20);
// The colour expected wherever the picture has no cell to show, be it sea or a cell that could not
// be had.
const QRgb kNavy = qRgb(0, 0, 0x80);

// Zero counts as north and east, latitude takes two digits and longitude three. The folders repeat
// the two hemisphere letters of the name.
TEST(SrtmCells, NamesAndPathsCarryTheHemispheresAndWholeDegrees) {
    const struct {
        int latitude, longitude;
        const char* file;
        const char* path;
    } cases[] = {
        {0, 0, "N00E000.jpg", "tiles/N/E/N00E000.jpg"},
        {-5, -70, "S05W070.jpg", "tiles/S/W/S05W070.jpg"},
        {50, 6, "N50E006.jpg", "tiles/N/E/N50E006.jpg"},
        {-59, 179, "S59E179.jpg", "tiles/S/E/S59E179.jpg"},
        {12, -180, "N12W180.jpg", "tiles/N/W/N12W180.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(srtmCellFile(c.latitude, c.longitude), c.file);
        EXPECT_EQ(srtmCellPath(c.latitude, c.longitude), c.path);
    }
    // Any longitude is brought into -180..179 by whole turns: 185 - 360 = -175, -181 + 360 = 179,
    // 539 - 360 = 179. 180 itself becomes -180, so the cell at the date line has one name only.
    for (const auto& [longitude, cell] :
         {std::pair{179, 179}, {180, -180}, {185, -175}, {-181, 179}, {-180, -180}, {539, 179}})
        EXPECT_EQ(srtmCellLongitude(longitude), cell) << longitude;
}

TEST(SrtmCells, TheRangeRoundsOutwardsAndRefusesMoreThan40By20Degrees) {
    // The arguments are west, east, south, north. The lower bounds round down and the upper ones
    // up, so cells that are only partly in view are included: 5.3..8.2 becomes 5..9.
    const SrtmCellRange r = srtmCellRange(5.3, 8.2, 50.1, 52.9);
    EXPECT_EQ(r.west, 5);
    EXPECT_EQ(r.east, 9);
    EXPECT_EQ(r.south, 50);
    EXPECT_EQ(r.north, 53);
    EXPECT_FALSE(r.tooLarge());
    // The limit applies to the rounded range: 0.2..39.8 becomes 0..40 and passes, while 0.2..40.2
    // becomes 0..41 and is refused although it spans just 40 degrees itself.
    EXPECT_FALSE(srtmCellRange(0.2, 39.8, 0, 1).tooLarge());  // 40 degrees
    EXPECT_TRUE(srtmCellRange(0.2, 40.2, 0, 1).tooLarge());   // 41 degrees
    EXPECT_TRUE(srtmCellRange(0, 1, 0.2, 20.2).tooLarge());
    // Across the date line: 175 E to 175 W as 175..185.
    const SrtmCellRange wrapped = srtmCellRange(175.2, -175.2, 0, 1);
    // East stays above west by counting on past 180: -175.2 + 360 = 184.8, rounded up to 185. Such
    // longitudes need srtmCellLongitude before they can name a cell.
    EXPECT_EQ(wrapped.west, 175);
    EXPECT_EQ(wrapped.east, 185);
}

// Every expected value divides 600 evenly. Span times resolution peaks at 6 x 600 = 3600 across
// and 4 x 600 = 2400 upwards, so the mosaic stays bounded while the view grows.
TEST(SrtmCells, TheMosaicResolutionFallsWithTheSpan) {
    for (const auto& [span, horizontal] :
         {std::pair{1, 600}, {6, 600}, {7, 300}, {10, 200}, {20, 100}, {27, 75}, {40, 50}})
        EXPECT_EQ(srtmHorizontalResolution(span), horizontal) << span;
    for (const auto& [span, vertical] :
         {std::pair{4, 600}, {5, 300}, {10, 150}, {15, 100}, {20, 100}})
        EXPECT_EQ(srtmVerticalResolution(span), vertical) << span;
}

TEST(SrtmCells, TheLandTableAcceptsOnlyAWholeTable) {
    SrtmLandTable table;
    EXPECT_TRUE(table.land(51, 6));
    // A string of the wrong length is refused and leaves the table as it was, so the cell is still
    // land afterwards.
    EXPECT_FALSE(table.read(std::string(100, '\0')));
    EXPECT_TRUE(table.land(51, 6));
    std::string bytes(SrtmLandTable::kBytes, '\1');
    // One byte per cell, 121 latitudes from -60 to 60 for each longitude from -180 on; zero means
    // sea. N51E006 is at 186 * 121 + 111 = 22617.
    bytes[std::size_t(6 + 180) * 121 + (51 + 60)] = 0;
    ASSERT_TRUE(table.read(bytes));
    EXPECT_FALSE(table.land(51, 6));
    EXPECT_TRUE(table.land(52, 6));
    table.markSea(-40, -170);
    EXPECT_EQ(table.bytes()[std::size_t(-170 + 180) * 121 + (-40 + 60)], 0);
}

// Runs the relief background against a local server. A test decides what the server holds, starts
// a generation with OSMmap1Click and then looks at the requests, the memo, the stored files and
// the pixels of the picture.
class SrtmBackgroundTest : public MapFilesTest {
  protected:
    void SetUp() override {
        MapFilesTest::SetUp();
        station.web.srtm = server.address("/img/srtm/");
        view.options.backgroundSource = BackgroundSource::Srtm;
        // Full colour, so that the picture can be compared with the colours put into the cells.
        view.options.backgroundColourMode = BackgroundColourMode::FullColour;
        view.ZoomScale = 300;  // some 3 x 2 degrees
        view.setCenter(51.5 * kDeg, 6.5 * kDeg);
    }
    QRgb pictureAt(double latDeg, double lonDeg) const {
        return pixelAtPlace(station.backgrounds.srtm, latDeg, lonDeg);
    }
    // Keeps only requests for cells of the view: the land table does not end in .jpg, and N30E000
    // is the picture used to check the server. No view in these tests reaches N30E000, so dropping
    // it hides no real cell.
    std::vector<std::string> cellRequests() const {
        std::vector<std::string> cells;
        for (const std::string& r : server.requests())
            if (r.ends_with(".jpg") && !r.ends_with("N30E000.jpg")) cells.push_back(r);
        return cells;
    }
    // Without this picture the server check fails and no cell is asked for, so tests that expect
    // downloads call this first.
    void serveCheckTile() {
        server.serve("/img/srtm/tiles/N/E/N30E000.jpg", {200, jpegCell(kRed, kRed)});
    }

    LocalHttpServer server;
    MapView& view = station.view;
    TileBackground& tiles = station.tileBackground;
};

TEST_F(SrtmBackgroundTest, CellsAreFetchedOnceAndCellsWithoutPictureAreRememberedAsSea) {
    serveCheckTile();
    std::vector<int> shown;
    station.srtmBackground.progressShown = [&] {
        shown.push_back(station.srtmBackground.progress());
    };
    // The first generation learns which cells the server has: all but N51E005 (no picture
    // there, the reply is an error page) and N52E007 (a reply that is no picture).
    for (int b = 48; b <= 55; ++b)
        for (int l = 2; l <= 11; ++l)
            if (!(b == 51 && l == 5))
                server.serve("/img/srtm/" + srtmCellPath(b, l), {200, jpegCell(kGreen, kGreen)});
    // Has to follow the loop, which has already given this cell a green picture.
    server.serve("/img/srtm/" + srtmCellPath(52, 7), {200, "<html>moved</html>"});
    tiles.OSMmap1Click();
    const std::vector<std::string> first = cellRequests();
    // The set drops duplicates, so equal sizes mean that no cell was asked for twice.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    EXPECT_GE(first.size(), 6u);
    EXPECT_LE(first.size(), 30u);
    EXPECT_TRUE(memoHas("SRTM-server: OK"));
    // The server has no master table here; the generation goes on with the local table, in which
    // the cells still count as land.
    EXPECT_TRUE(memoHas("SRTM-masterfile: FAIL"));
    EXPECT_TRUE(fs::is_regular_file(path("srtm/tile/N51E006.jpg")));
    EXPECT_FALSE(fs::exists(path("srtm/tile/N51E005.jpg")));
    EXPECT_FALSE(fs::exists(path("srtm/tile/N52E007.jpg")));  // no picture: not kept
    EXPECT_TRUE(view.srtmAnchor.valid);
    EXPECT_EQ(view.srtmAnchor.zoomScale, 300);
    EXPECT_TRUE(view.options.srtmBackground);
    EXPECT_FALSE(view.options.osmBackground);
    EXPECT_TRUE(near(pictureAt(51.5, 6.5), kGreen));
    EXPECT_TRUE(near(pictureAt(51.5, 5.5), kNavy));
    // The progress rose to 100 and was hidden afterwards.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), -1);
    EXPECT_EQ(shown[shown.size() - 2], 100);
    // The closing -1, which hides the progress, is left out of the order check.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1));
    const std::string table = testsupport::readFile(path("srtm/landmass.srtm"));
    ASSERT_EQ(table.size(), SrtmLandTable::kBytes);
    // The cell with the error reply has become sea in the stored table, at 185 * 121 + 111 =
    // 22496, while its neighbour with a picture is still land.
    EXPECT_EQ(table[std::size_t(5 + 180) * 121 + (51 + 60)], 0);
    EXPECT_NE(table[std::size_t(6 + 180) * 121 + (51 + 60)], 0);

    // The second asks for no cell: the stored ones are used, the sea ones are not asked for.
    tiles.OSMmap1Click();
    EXPECT_EQ(cellRequests().size(), first.size());
    EXPECT_TRUE(near(pictureAt(51.5, 6.5), kGreen));
}

TEST_F(SrtmBackgroundTest, AServerStallingAfterItsCheckHoldsAPictureBrieflyAndMarksNoSea) {
    serveCheckTile();
    LocalHttpServer::Answer silence;
    silence.silent = true;
    for (int b = 48; b <= 55; ++b)
        for (int l = 2; l <= 11; ++l) server.serve("/img/srtm/" + srtmCellPath(b, l), silence);
    SrtmBackground& srtm = station.srtmBackground;
    // A silent request ends after about 100 ms. Two of them use 200 ms of the 250 ms budget and a
    // third exceeds it, hence at most three requests below, however many cells are still lacking.
    srtm.limits.idleTimeout = std::chrono::milliseconds(100);
    srtm.limits.totalTimeout = std::chrono::milliseconds(200);
    srtm.failedDownloadBudget = std::chrono::milliseconds(250);
    tiles.OSMmap1Click();
    EXPECT_GE(cellRequests().size(), 1u);
    EXPECT_LE(cellRequests().size(), 3u);
    const std::string table = testsupport::readFile(path("srtm/landmass.srtm"));
    ASSERT_EQ(table.size(), SrtmLandTable::kBytes);
    // A timeout says nothing about whether a cell exists. Were it stored as sea, the cell would
    // not be asked for again and the second generation below would stay navy.
    for (int b = 50; b <= 53; ++b)
        for (int l = 5; l <= 8; ++l)
            EXPECT_NE(table[std::size_t(l + 180) * 121 + std::size_t(b + 60)], 0)
                << "N" << b << "E" << l << " marked as sea";

    // Once the server answers again, the cells are fetched.
    for (int b = 48; b <= 55; ++b)
        for (int l = 2; l <= 11; ++l)
            server.serve("/img/srtm/" + srtmCellPath(b, l), {200, jpegCell(kGreen, kGreen)});
    tiles.OSMmap1Click();
    EXPECT_TRUE(near(pictureAt(51.5, 6.5), kGreen));
}

TEST_F(SrtmBackgroundTest, ACellPixelLandsWhereTheViewProjectsItsPlace) {
    serveCheckTile();
    // An all-zero table makes every cell sea, so nothing is downloaded and the colours below can
    // come only from the file written next.
    server.serve("/img/srtm/landmass_master.srtm", {200, std::string(SrtmLandTable::kBytes, '\0')});
    // No cell is land by the server's table: only the stored picture takes part.
    write("srtm/tile/N51E006.jpg", jpegCell(kBlue, kRed, 600));
    tiles.OSMmap1Click();
    EXPECT_TRUE(memoHas("SRTM-masterfile: OK"));
    EXPECT_TRUE(cellRequests().empty());
    // A cell is named after its south-west corner, so N51E006 covers 51..52 north and 6..7 east.
    // The points lie 0.05 degrees on either side of its edges, or 30 of its 600 pixels, which
    // exposes a shifted or flipped picture.
    EXPECT_TRUE(near(pictureAt(51.75, 6.5), kBlue));  // the northern half
    EXPECT_TRUE(near(pictureAt(51.25, 6.5), kRed));
    EXPECT_TRUE(near(pictureAt(51.25, 6.05), kRed));
    EXPECT_TRUE(near(pictureAt(51.25, 5.95), kNavy));
    EXPECT_TRUE(near(pictureAt(50.95, 6.5), kNavy));
    EXPECT_TRUE(near(pictureAt(52.05, 6.5), kNavy));
    EXPECT_TRUE(near(pictureAt(51.5, 7.05), kNavy));
}

TEST_F(SrtmBackgroundTest, AServerThatFailsLeavesStoredCellsInUseAndTheTableUnchanged) {
    write("srtm/tile/N51E006.jpg", jpegCell(kGreen, kGreen));
    tiles.OSMmap1Click();  // the server has nothing at all
    EXPECT_TRUE(memoHas("SRTM-server: FAIL"));
    EXPECT_TRUE(memoHas("SRTM-masterfile: FAIL"));
    // The server check is made once, and no cell is asked for after it failed.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(cellRequests().empty());
    EXPECT_TRUE(view.srtmAnchor.valid);
    EXPECT_TRUE(near(pictureAt(51.5, 6.5), kGreen));
    EXPECT_TRUE(near(pictureAt(51.5, 5.5), kNavy));
    const std::string table = testsupport::readFile(path("srtm/landmass.srtm"));
    ASSERT_EQ(table.size(), SrtmLandTable::kBytes);
    // No zero byte: the failure has turned no cell into sea, so a later generation can still ask
    // for all of them.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\0'), 0);
}

TEST_F(SrtmBackgroundTest, TooLargeAViewIsRefusedWithoutAnyRequest) {
    // Set by hand, to show that a refusal also invalidates the anchor of an earlier picture.
    view.srtmAnchor.valid = true;
    // A twelfth of the usual scale shows roughly 36 x 24 degrees, more than the 20 degrees of
    // latitude allowed.
    view.ZoomScale = 25;
    tiles.OSMmap1Click();
    EXPECT_TRUE(memoHas("SRTM: visible area to large"));
    EXPECT_TRUE(memoHas("      please zoom in and retry"));
    // Not even the server check is made, so the size is tested before anything goes over the
    // network.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(view.srtmAnchor.valid);
    EXPECT_EQ(station.srtmBackground.progress(), -1);
}

TEST_F(SrtmBackgroundTest, AViewAcrossTheDateLineAsksForWesternCellsByTheirOwnNames) {
    serveCheckTile();
    view.setCenter(0.5 * kDeg, 180 * kDeg);
    tiles.OSMmap1Click();
    const std::vector<std::string> cells = cellRequests();
    const auto asked = [&cells](int b, int l) {
        // Exactly one request: zero would mean a missing cell, two that both sides of the date
        // line asked for it.
        return std::count(cells.begin(), cells.end(), "/img/srtm/" + srtmCellPath(b, l)) == 1;
    };
    EXPECT_TRUE(asked(0, 179));
    EXPECT_TRUE(asked(0, -180));
    EXPECT_TRUE(asked(0, -179));
    // An unwrapped longitude would show up as E180 or E181; E179 does not match.
    for (const std::string& c : cells) EXPECT_EQ(c.find("E18"), std::string::npos) << c;
}

TEST_F(SrtmBackgroundTest, CellsBeyond59DegreesAreNeverAskedForAndStayNavy) {
    serveCheckTile();
    // The server offers the cells from 60 degrees on as well, so navy there can only mean that
    // they were not asked for.
    for (int l = 8; l <= 12; ++l)
        for (int b = 57; b <= 62; ++b)
            server.serve("/img/srtm/" + srtmCellPath(b, l), {200, jpegCell(kGreen, kGreen)});
    // The view straddles 60 degrees: N59 covers 59 to 60 and is the last row fetched.
    view.setCenter(59.8 * kDeg, 10.5 * kDeg);
    tiles.OSMmap1Click();
    const std::vector<std::string> cells = cellRequests();
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "/img/srtm/" + srtmCellPath(59, 10)), 1);
    for (const std::string& c : cells) EXPECT_EQ(c.find("/N6"), std::string::npos) << c;
    EXPECT_TRUE(near(pictureAt(59.5, 10.5), kGreen));
    EXPECT_TRUE(near(pictureAt(60.3, 10.5), kNavy));
}

TEST_F(SrtmBackgroundTest, CleanupRemovesCutPicturesAndTheFetchedTable) {
    write("srtm/tile/N51E006.jpg", jpegCell(kGreen, kGreen, 400));
    // One byte less than the 1024 that the picture to be kept must reach in the check below.
    write("srtm/tile/N51E007.jpg", std::string(1023, 'x'));
    write("srtm/landmass_master.srtm", std::string(SrtmLandTable::kBytes, '\1'));
    write("srtm/landmass.srtm", std::string(SrtmLandTable::kBytes, '\1'));
    ASSERT_GE(fs::file_size(path("srtm/tile/N51E006.jpg")), 1024u);
    station.srtmBackground.cleanupsrtm1Click();
    EXPECT_TRUE(fs::exists(path("srtm/tile/N51E006.jpg")));
    EXPECT_FALSE(fs::exists(path("srtm/tile/N51E007.jpg")));
    EXPECT_FALSE(fs::exists(path("srtm/landmass_master.srtm")));
    // Only the table fetched from the server goes. The local one stays, since it holds the sea
    // cells learnt so far.
    EXPECT_TRUE(fs::exists(path("srtm/landmass.srtm")));
}

TEST_F(SrtmBackgroundTest, TheViewItemShowsOnlyAPictureMadeForTheView) {
    // While the anchor is not valid the click leaves the option off.
    toggleClick(station, Toggle::SrtmBackground);
    EXPECT_FALSE(view.options.srtmBackground);  // no picture yet
    view.srtmAnchor.valid = true;
    view.options.osmBackground = true;
    // Relief and tile pictures exclude each other, so switching one on switches the other off.
    toggleClick(station, Toggle::SrtmBackground);
    EXPECT_TRUE(view.options.srtmBackground);
    EXPECT_FALSE(view.options.osmBackground);
    toggleClick(station, Toggle::SrtmBackground);
    EXPECT_FALSE(view.options.srtmBackground);
}

}  // namespace
