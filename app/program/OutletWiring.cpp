#include "OutletWiring.h"

#include "station/Station.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

namespace aerotrace {

void connectOutlets(Station& station, const OutletServers& servers) {
    Outlets& outlets = station.outlets;
    if (servers.messageBoxes) outlets.messageBox = servers.messageBoxes;
    // The watch list follows the aircraft with or without its window.
    outlets.watchList = &station.watchList;
    if (MainWindow* window = servers.window) {
        outlets.filter = &window->windows().filterForm();
        outlets.heartbeat = &window->windows().heartBeatForm();
        outlets.interrogatorTimeline = &window->windows().iffForm();
        outlets.watchListWindow = &window->windows().watchListForm();
        outlets.frameRateWindow = &window->windows().frameRateWindows();
        outlets.aircraftList = &window->aircraftTables();
    }
}

void disconnectOutlets(Station& station) {
    station.outlets = Outlets();
}

}  // namespace aerotrace
