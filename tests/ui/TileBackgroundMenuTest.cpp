// The background picture's commands in the window: "Background Picture" under "load Maps" and
// the tool button make the picture, the OpenStreetMap notice comes once per generation with its
// countdown, the SRTM picture shows its progress, and "cleanup osm" removes the cut-off
// OpenStreetMap tiles only.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "tests/support/LocalHttpServer.h"
#include "tests/ui/UiSupport.h"
#include "ui/MainWindow.h"

using namespace aerotrace;
using namespace aerotrace::test;
namespace fs = std::filesystem;

namespace {

// Encodes a solid blue 256 x 256 tile as PNG bytes in memory, for a local HTTP server to hand out.
// The tests point the station's web addresses at that server, trigger the window's actions and
// then read the effects from the station's view, its background picture, the program folder and
// the window's own widgets. The addresses and options must be set before the action is triggered.
std::string bluePng() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Only the length matters: the content is a run of "x", so no file made here is a real image. The
// folder is created first because the stream does not create it.
void writeBytes(const std::string& file, std::size_t size) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
}

TEST(TileBackgroundMenu, TheMenuEntryAndTheToolButtonMakeThePictureOfTheView) {
    UiStation u;
    testsupport::LocalHttpServer server;
    u.station.web.mapQuestTiles = server.address("/tiles/1.0.0/osm/");
    // The path ends in zoom/x/y. At zoom 6, tile 33/21 spans 5.625 to 11.25 degrees east and about
    // 48.9 to 52.5 degrees north. It is the only tile served, so the centre of the view must lie
    // inside it for the colour check below.
    server.serve("/tiles/1.0.0/osm/6/33/21.png", {200, bluePng()});
    WiredWindow window(u.station);
    QMenu* maps = window.findChild<QMenu*>(QStringLiteral("loadMaps1"));
    ASSERT_NE(maps, nullptr);
    QAction* entry = window.action("OSMmap1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Background Picture"));
    EXPECT_TRUE(maps->actions().contains(entry));
    EXPECT_EQ(window.action("cleanuposm1")->statusTip(),
              QStringLiteral("erase faulty OSM-data from local harddrive"));

    entry->trigger();
    const MapView& view = u.station.view;
    EXPECT_TRUE(view.tileAnchor.valid);
    EXPECT_TRUE(view.options.osmBackground);
    EXPECT_TRUE(fs::is_regular_file(u.station.programFolder + "mpq/6_33_21.jpg"));
    const QImage& picture = u.station.backgrounds.tile;
    // The served tile is pure blue (0, 0, 255) but the picture must hold a lightened copy: the two
    // empty channels rise to 192 and the full one stays at 255.
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(0xC0, 0xC0, 0xFF));

    // Emptied so that a picture found afterwards can only come from the tool button, not from the
    // menu entry's run.
    u.station.backgrounds.tile = QImage();
    window.action("ToolButton7")->trigger();
    EXPECT_FALSE(u.station.backgrounds.tile.isNull());
    EXPECT_TRUE(window.action("ToolButton7")->isEnabled());
}

TEST(TileBackgroundMenu, AnOpenStreetMapGenerationShowsTheNoticeOnceWithItsCountdown) {
    UiStation u;
    testsupport::LocalHttpServer server;  // has no tiles: every one is missing
    u.station.web.osmTiles = server.address("/");
    u.station.view.options.backgroundSource = BackgroundSource::OpenStreetMap;
    WiredWindow window(u.station);

    int shown = 0;
    QString countdown;
    // Starts as true, so the final check fails unless the watcher really saw the notice with its
    // button disabled.
    bool continueEnabled = true;
    QTimer watcher;
    // The notice is modal and keeps trigger() from returning, so it has to be read and dismissed
    // from a timer that fires in the notice's own event loop.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* notice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks before the notice appears, or while another dialog is up, are ignored.
        if (!notice || notice->objectName() != QStringLiteral("wait4osm")) return;
        ++shown;
        countdown = notice->findChildren<QLabel*>().value(0)->text();
        continueEnabled = notice->findChild<QPushButton*>()->isEnabled();
        // Ends the modal loop so that trigger() can return. The label and the button are read
        // before this.
        notice->reject();
    });
    watcher.start(5);
    window.action("OSMmap1")->trigger();
    // More than one request shows that several tiles were tried, so a single notice means once per
    // generation and not once per tile.
    EXPECT_GT(server.requests().size(), 1u);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(countdown, QStringLiteral("wait 10 seconds"));
    EXPECT_FALSE(continueEnabled);
}

TEST(TileBackgroundMenu, TheSrtmPictureShowsItsProgressWhileItIsMade) {
    UiStation u;
    testsupport::LocalHttpServer server;  // answers the server check only
    u.station.web.srtm = server.address("/img/srtm/");
    server.serve("/img/srtm/tiles/N/E/N30E000.jpg", {200, bluePng()});
    u.station.view.options.backgroundSource = BackgroundSource::Srtm;
    u.station.view.ZoomScale = 300;
    WiredWindow window(u.station);
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(progress, nullptr);

    bool seenVisible = false;
    QTimer watcher;  // runs while the cells are fetched
    // Remembers whether any tick found the bar showing, since it is hidden again by the time
    // trigger() returns. isHidden() reflects the bar's own state; isVisible() would also need the
    // main window on screen, and this test never shows it.
    QObject::connect(&watcher, &QTimer::timeout,
                     [&] { seenVisible = seenVisible || !progress->isHidden(); });
    watcher.start(1);
    window.action("OSMmap1")->trigger();
    EXPECT_TRUE(seenVisible);
    EXPECT_TRUE(progress->isHidden());
    EXPECT_TRUE(u.station.view.srtmAnchor.valid);
    EXPECT_TRUE(u.station.view.options.srtmBackground);
    EXPECT_EQ(window.action("cleanupsrtm1")->statusTip(),
              QStringLiteral("erase faulty SRTM-data from local harddrive"));
}

TEST(TileBackgroundMenu, CleanupRemovesOnlyCutOffOpenStreetMapTiles) {
    UiStation u;
    const std::string folder = u.station.programFolder;
    // The two sizes sit on either side of the limit: 1023 bytes is cut off and must go, 1024 is
    // kept. Both hold the same filler, so only the length can tell them apart. The two 10-byte
    // files are shorter still, but one is no tile and the other is in the folder of another
    // source.
    writeBytes(folder + "osm/6_1_1.png", 1023);
    writeBytes(folder + "osm/6_1_2.png", 1024);
    writeBytes(folder + "osm/notes.txt", 10);
    writeBytes(folder + "mpq/6_1_1.jpg", 10);
    WiredWindow window(u.station);
    window.action("cleanuposm1")->trigger();
    EXPECT_FALSE(fs::exists(folder + "osm/6_1_1.png"));
    for (const char* kept : {"osm/6_1_2.png", "osm/notes.txt", "mpq/6_1_1.jpg"})
        EXPECT_TRUE(fs::exists(folder + kept)) << kept;
}

}  // namespace
