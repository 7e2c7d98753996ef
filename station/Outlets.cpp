#include "station/Outlets.h"

namespace aerotrace {
namespace {
FilterOutlet noFilter;
WatchListOutlet noWatchList;
WatchListWindowOutlet noWatchListWindow;
HeartbeatOutlet noHeartbeat;
InterrogatorTimelineOutlet noInterrogatorTimeline;
MapOutlet noMap;
MessageBoxOutlet noMessageBox;
InterrogatorRankingOutlet noInterrogatorRanking;
AircraftListOutlet noAircraftList;
FrameRateWindowOutlet noFrameRateWindow;
}  // namespace

Outlets::Outlets()
    : filter(&noFilter),
      watchList(&noWatchList),
      watchListWindow(&noWatchListWindow),
      heartbeat(&noHeartbeat),
      interrogatorTimeline(&noInterrogatorTimeline),
      map(&noMap),
      messageBox(&noMessageBox),
      interrogatorRanking(&noInterrogatorRanking),
      aircraftList(&noAircraftList),
      frameRateWindow(&noFrameRateWindow) {}

}  // namespace aerotrace
