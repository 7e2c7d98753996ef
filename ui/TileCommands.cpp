/*
 * Runs the background picture commands under an hourglass cursor and links their callbacks to the
 * window's widgets. The commands do their work inside the call, and meanwhile the station calls
 * back for the notice, the map and the progress bar. The callbacks hold references to those
 * widgets, so disconnectTileBackground must run before any of them is destroyed.
 */
#include "ui/TileCommands.h"

#include <QApplication>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

#include "station/Station.h"
#include "ui/SmallForms.h"

namespace aerotrace {
namespace {

// The hourglass for as long as it lives, also when the command ends by an exception.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

void connectTileBackground(Station& station, Twait4osm& notice, QWidget& map,
                           QProgressBar& progress) {
    TileBackground& tiles = station.tileBackground;
    tiles.showNotice = [&notice] {
        // The user reads it with the normal cursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        notice.exec();
        QApplication::restoreOverrideCursor();
    };
    tiles.tileShown = [&map] { map.repaint(); };
    SrtmBackground& srtm = station.srtmBackground;
    srtm.progressShown = [&srtm, &progress] {
        const int value = srtm.progress();
        progress.setRange(0, 100);
        // A negative progress value means there is nothing to show: the bar is set to 0 and
        // hidden.
        progress.setValue(std::max(value, 0));
        progress.setVisible(value >= 0);
        // Draws the bar at once, without waiting for control to return to the event loop.
        if (value >= 0) progress.repaint();
    };
}

void disconnectTileBackground(Station& station) {
    station.tileBackground.showNotice = nullptr;
    station.tileBackground.tileShown = nullptr;
    station.srtmBackground.progressShown = nullptr;
}

void generateBackgroundPicture(Station& station) {
    const Hourglass hourglass;
    station.tileBackground.OSMmap1Click();
}

void cleanupOsm(Station& station) {
    const Hourglass hourglass;
    station.tileBackground.cleanuposm1Click();
}

}  // namespace aerotrace

namespace aerotrace {

void cleanupSrtm(Station& station) {
    const Hourglass hourglass;
    station.srtmBackground.cleanupsrtm1Click();
}

}  // namespace aerotrace
