// "download maps from internet": a region's archive from the download server is expanded into
// its folder and makes its "load Maps" entries usable; an archive left by an earlier run is
// expanded without the network; a failed download says so and leaves the region as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapFilesFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ZipBuilder.h"

using namespace aerotrace;
using namespace aerotrace::testing;
using testsupport::LocalHttpServer;
using testsupport::readFile;
using testsupport::writeZip;
namespace fs = std::filesystem;

namespace {

// Runs DownloadMaps against a local HTTP server and judges it by the requests received, the memo
// lines, the files on disk and the enabled flag of a region's menu entry. SetUp points the
// station's download address at that server, so a test only registers replies before the call. The
// same archive serves as a download, as a leftover file and, cut in half, as a broken transfer.
class MapDownloadsTest : public MapFilesTest {
  protected:
    void SetUp() override {
        // The base class comes first: it checks the temporary folder and makes it the working
        // folder.
        MapFilesTest::SetUp();
        for (const MapDownloadEntry& entry : kMapDownloads)
            fs::create_directories(path("maps/") + entry.folder);
        fs::create_directories(path("maps/europe/west"));
        station.web.download = server.address() + "/";
    }
    // An unknown menu item also gives false, so a false result alone does not prove that the entry
    // exists.
    bool enabled(std::string_view menuItem) const {
        for (const MapRegion& region : maps.regions)
            if (region.menuItem == menuItem) return region.enabled;
        return false;
    }
    // Built outside maps/ under another name, so DownloadMaps cannot take it for a leftover
    // archive.
    std::string europeZip() {
        const std::string zip = path("europe-made.zip");
        EXPECT_TRUE(
            writeZip(zip, {{"west/", ""},
                           {"west/de_pts.txt", "de\r\n1\r\n 6 51\r\n 7 52\r\nEND\r\nEND\r\n"},
                           {"europe_readme.txt", "maps of Europe"}}));
        return readFile(zip);
    }

    LocalHttpServer server;
};

TEST_F(MapDownloadsTest, ARegionArchiveIsFetchedExpandedAndDeleted) {
    server.serve("/img/maps/europe.zip", {200, europeZip()});
    EXPECT_FALSE(enabled("Europewest1"));

    station.mapDownloads.DownloadMaps("europe.zip", "europe");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/img/maps/europe.zip"});
    // The archive has three entries, but the folder entry "west/" is not counted.
    EXPECT_TRUE(memoHas("2 files downloaded for europe"));
    EXPECT_EQ(readFile(path("maps/europe/europe_readme.txt")), "maps of Europe");
    EXPECT_FALSE(fs::exists(path("maps/europe/europe.zip")));
    EXPECT_TRUE(enabled("Europewest1"));
}

TEST_F(MapDownloadsTest, AnArchiveAlreadyThereIsExpandedWithoutTheNetwork) {
    testsupport::writeFile(path("maps/europe/europe.zip"), europeZip());
    station.mapDownloads.DownloadMaps("europe.zip", "europe");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(memoHas("2 files downloaded for europe"));
    EXPECT_FALSE(fs::exists(path("maps/europe/europe.zip")));
    EXPECT_TRUE(enabled("Europewest1"));
}

TEST_F(MapDownloadsTest, AFailedDownloadSaysSoAndLeavesTheRegionAsItWas) {
    const std::string zip = europeZip();
    server.serve("/img/maps/africa.zip", {404, "not here"});
    // Status 200 with only half the body must count as a failed download too.
    server.serve("/img/maps/europe.zip", {200, zip, zip.size() / 2});  // cut off
    for (const auto& [archive, region] :
         {std::pair{"africa.zip", "africa"}, std::pair{"europe.zip", "europe"}}) {
        SCOPED_TRACE(region);
        // Emptied each round, because the memo is compared as a whole below.
        station.memo1.clear();
        station.mapDownloads.DownloadMaps(archive, region);
        EXPECT_EQ(station.memo1.lines(), std::vector<std::string>{"## download failed"});
        EXPECT_TRUE(fs::is_empty(path("maps/africa")));
        // europe holds the west folder from SetUp, so it is never empty; only the archive's
        // absence can be checked.
        EXPECT_FALSE(fs::exists(path("maps/europe/europe.zip")));
    }
    EXPECT_FALSE(enabled("Europewest1"));
}

TEST_F(MapDownloadsTest, AnArchiveThatIsNoZipIsSaidAndDeleted) {
    // The transfer itself succeeds here, so the error arises only on expanding, after a count of
    // 0.
    server.serve("/img/maps/gus.zip", {200, "<html>maintenance</html>"});
    station.mapDownloads.DownloadMaps("gus.zip", "gus");
    EXPECT_EQ(station.memo1.lines(), (std::vector<std::string>{"0 files downloaded for gus",
                                                               "## gus.zip is no zip archive"}));
    EXPECT_TRUE(fs::is_empty(path("maps/gus")));
}

}  // namespace
