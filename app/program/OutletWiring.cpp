#include "OutletWiring.h"

#include "station/Station.h"
#include "ui/DecoderWindows.h"
#include "ui/MainWindow.h"

namespace aerotrace {

void connectOutlets(Station& station, const OutletServers& servers) {
    Outlets& outlets = station.outlets;
    if (servers.messageBoxes) outlets.messageBox = servers.messageBoxes;
    if (MainWindow* window = servers.window) {
        DecoderWindows& decoder = window->decoderWindows();
        outlets.heartbeat = &decoder.heartBeatForm();
        outlets.frameRateWindow = &decoder.frameRateWindows();
    }
}

void disconnectOutlets(Station& station) {
    station.outlets = Outlets();
}

}  // namespace aerotrace
