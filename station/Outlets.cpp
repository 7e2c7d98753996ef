/*
 * Starts every outlet pointer on a do-nothing object, so a call through an unconnected outlet runs
 * the base class's default body.
 */
#include "station/Outlets.h"

namespace aerotrace {
namespace {
// These objects hold no data, so all Outlets instances can share them.
FilterOutlet noFilter;
WatchListOutlet noWatchList;
WatchListWindowOutlet noWatchListWindow;
HeartbeatOutlet noHeartbeat;
InterrogatorTimelineOutlet noInterrogatorTimeline;
MapOutlet noMap;
MessageBoxOutlet noMessageBox;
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
      aircraftList(&noAircraftList),
      frameRateWindow(&noFrameRateWindow) {}

}  // namespace aerotrace
