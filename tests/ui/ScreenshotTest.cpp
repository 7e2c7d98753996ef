// The main window while the demo recording plays: its picture, probed where the window's
// parts must show something, and kept as a file for the README.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "intake/Replay.h"
#include "map/StartupData.h"
#include "tests/ui/UiSupport.h"
#include "ui/AircraftGrid.h"
#include "ui/LineList.h"
#include "ui/TableForm.h"

namespace aerotrace::test {
namespace {

// Pixels of the rectangle whose colour is far from white.
int inkedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ++n;
    return n;
}

// Pixels of the rectangle with a strong colour (tracks and labels, not grey lines or text).
int colouredPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (c.hsvSaturation() > 120 && c.value() > 60) ++n;
        }
    return n;
}

// The data the build ships (map outlines, towns, airports, the aircraft database), read where
// the build put it; the program folder is a folder of its own, so nothing is written there.
void linkShippedData(const QString& home) {
    const QString built = QStringLiteral(AEROTRACE_BINARY_DIR);
    for (const char* folder : {"maps", "ssb1"})
        QFile::link(built + "/" + folder, home + "/" + folder);
    QDir(home).mkpath(QStringLiteral("extra"));
    for (const QFileInfo& f : QDir(built + "/extra").entryInfoList(QDir::Files))
        if (f.fileName() != QLatin1String("airframesunknown.txt"))
            QFile::link(f.absoluteFilePath(), home + "/extra/" + f.fileName());
}

TEST(Screenshot, TheMainWindowShowsTheDemoTraffic) {
    UiStation u;
    Station& station = u.station;
    linkShippedData(u.dir.path());
    loadDataFiles(station);
    loadDataFilesAfterSettings(station);
    station.view.options.rangeRings = true;
    WiredWindow window(station);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Replay replay(station);
    station.cycle.serialSource = &replay;
    ASSERT_TRUE(replay.open(AEROTRACE_SOURCE_DIR "/data/demo.rec", 0, false));
    station.cycle.reset();
    for (int i = 0; i < 7500 && !replay.finished(); ++i) station.cycle.Timer1Timer();
    station.cycle.serialSource = &station.decoderLink;
    station.cycle.make_Table();
    window.refreshTexts();
    // The lists add the lines gathered during the flood on their next refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.memo2()->toPlainText().isEmpty(); }, 10000));

    // The status bar lays out the texts of the last refresh before the picture is taken.
    QApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QStringLiteral(AEROTRACE_BINARY_DIR "/main-window.png");
    ASSERT_TRUE(shot.save(file));
    if (qEnvironmentVariableIsSet("AEROTRACE_SCREENSHOT_UPDATE"))
        shot.save(QStringLiteral(AEROTRACE_SOURCE_DIR "/doc/main-window.png"));
    EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatio());

    // The aircraft list holds the aircraft heard, and its first rows carry text.
    AircraftGrid& list = *window.aircraftList();
    ASSERT_GT(list.tableModel().rowCount(), 10);
    const QPoint listAt = list.viewport()->mapTo(&window, QPoint(0, 0));
    EXPECT_GT(inkedPixels(shot, QRect(listAt, QSize(list.viewport()->width(), 60))), 200);

    // The map shows tracks in their colours.
    const QRect map = window.mapArea()->geometry().translated(
        window.mapArea()->parentWidget()->mapTo(&window, QPoint(0, 0)));
    EXPECT_GT(colouredPixels(shot, map), 500);

    // The big table over the main window, with the same aircraft.
    window.action("ToolButton21")->trigger();
    QCoreApplication::processEvents();
    TTableForm& big = window.bigTable();
    EXPECT_EQ(big.model().rowCount(), list.tableModel().rowCount());
    const QImage table = big.grab().toImage().convertToFormat(QImage::Format_RGB32);
    table.save(QStringLiteral(AEROTRACE_BINARY_DIR "/big-table.png"));
    const QPoint gridAt = big.grid().viewport()->mapTo(&big, QPoint(0, 0));
    EXPECT_GT(inkedPixels(table, QRect(gridAt, QSize(big.grid().viewport()->width(), 60))), 400);

    // The decoded lines and the status texts.
    EXPECT_FALSE(window.memo2()->toPlainText().isEmpty());
    EXPECT_TRUE(QString::fromStdString(station.status.statusPanel4).startsWith("Time: "));
}

}  // namespace
}  // namespace aerotrace::test
