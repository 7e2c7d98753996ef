// The "download maps from internet" submenu of "load Maps": off until the start-up enables it,
// one item per region, and a picked region becomes loadable.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <filesystem>

#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ZipBuilder.h"
#include "tests/ui/UiSupport.h"
#include "ui/LineList.h"
#include "ui/MainWindow.h"

using namespace aerotrace;
using namespace aerotrace::test;

namespace {

TEST(MapDownloadMenu, OffersEachRegionOnceEnabledAndMakesAPickedOneLoadable) {
    UiStation u;
    testsupport::LocalHttpServer server;
    // Sends the download to the local server, so the test needs no internet.
    u.station.web.download = server.address();
    const std::string zip = u.station.programFolder + "made.zip";
    // The path inside the archive starts below the continent's folder: unpacked into maps/europe,
    // it gives maps/europe/west/de_pts.txt.
    ASSERT_TRUE(
        testsupport::writeZip(zip, {{"west/de_pts.txt", "de\n1\n 6 51\n 7 52\nEND\nEND\n"}}));
    server.serve("/img/maps/europe.zip", {200, testsupport::readFile(zip)});
    // The folder exists but is empty, so Europe West cannot be loaded yet.
    std::filesystem::create_directories(u.station.programFolder + "maps/europe");

    WiredWindow window(u.station);
    QMenu* maps = window.findChild<QMenu*>(QStringLiteral("loadMaps1"));
    QMenu* downloads = window.findChild<QMenu*>(QStringLiteral("downloadmaps1"));
    ASSERT_NE(maps, nullptr);
    ASSERT_NE(downloads, nullptr);
    EXPECT_EQ(downloads->title(), QStringLiteral("download maps from internet"));
    EXPECT_TRUE(maps->actions().contains(downloads->menuAction()));
    emit maps->aboutToShow();
    EXPECT_FALSE(downloads->menuAction()->isEnabled());  // until the start-up enables it

    u.station.mapDownloads.menuEnabled = true;
    // The flag is read when the menu opens, so the signal has to be sent again after the change.
    emit maps->aboutToShow();
    EXPECT_TRUE(downloads->menuAction()->isEnabled());
    QStringList captions;
    for (const QAction* item : downloads->actions()) captions << item->text();
    EXPECT_EQ(captions, (QStringList{"Africa", "Antarctica", "Asia", "Europe", "Russia",
                                     "Northamerica", "Southamerica"}));

    EXPECT_FALSE(window.action("Europewest1")->isEnabled());
    // "Europe2" is the download item, "Europewest1" the one that loads the region.
    window.action("Europe2")->trigger();
    // The download ends some time after the click. qWaitFor() keeps the event loop running until
    // the closing line is the last in the list, or fails after its default time.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.memo1()->toPlainText().endsWith("1 files downloaded for europe"); }));
    // The new files show in the menu only when it opens again.
    emit maps->aboutToShow();
    EXPECT_TRUE(window.action("Europewest1")->isEnabled());
}

}  // namespace
