#include "ui/TileCommands.h"

#include <QApplication>
#include <QWidget>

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

void connectTileBackground(Station& station, Twait4osm& notice, QWidget& map) {
    TileBackground& tiles = station.tileBackground;
    tiles.showNotice = [&notice] {
        // The user reads it with the normal cursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        notice.exec();
        QApplication::restoreOverrideCursor();
    };
    tiles.tileShown = [&map] { map.repaint(); };
}

void disconnectTileBackground(Station& station) {
    station.tileBackground.showNotice = nullptr;
    station.tileBackground.tileShown = nullptr;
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
