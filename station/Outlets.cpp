/*
 * Starts an Outlets with pointers to file-wide base-class objects, whose methods do nothing or
 * return a neutral answer. They hold no data, so all Outlets can share them, and the struct
 * deletes none of them.
 */
#include "station/Outlets.h"

namespace aerotrace {
namespace {
FilterOutlet noFilter;
WatchListOutlet noWatchList;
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
      heartbeat(&noHeartbeat),
      interrogatorTimeline(&noInterrogatorTimeline),
      map(&noMap),
      messageBox(&noMessageBox),
      interrogatorRanking(&noInterrogatorRanking),
      aircraftList(&noAircraftList),
      frameRateWindow(&noFrameRateWindow) {}

}  // namespace aerotrace
