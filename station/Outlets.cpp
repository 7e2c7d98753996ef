#include "station/Outlets.h"

namespace aerotrace {
namespace {
RawDataServerOutlet noRawServer;
DecodedDataServerOutlet noDecodedServer;
FilterOutlet noFilter;
WatchListOutlet noWatchList;
HeartbeatOutlet noHeartbeat;
InterrogatorTimelineOutlet noInterrogatorTimeline;
MapOutlet noMap;
MessageBoxOutlet noMessageBox;
}  // namespace

Outlets::Outlets()
    : rawServer(&noRawServer),
      decodedServer(&noDecodedServer),
      filter(&noFilter),
      watchList(&noWatchList),
      heartbeat(&noHeartbeat),
      interrogatorTimeline(&noInterrogatorTimeline),
      map(&noMap),
      messageBox(&noMessageBox) {}

}  // namespace aerotrace
