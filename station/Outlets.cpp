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
InterrogatorRankingOutlet noInterrogatorRanking;
SerialSourceOutlet noSerialSource;
DecoderLinkOutlet noDecoderLink;
RawClientOutlet noRawClient;
AircraftListOutlet noAircraftList;
FrameRateWindowOutlet noFrameRateWindow;
}  // namespace

Outlets::Outlets()
    : rawServer(&noRawServer),
      decodedServer(&noDecodedServer),
      filter(&noFilter),
      watchList(&noWatchList),
      heartbeat(&noHeartbeat),
      interrogatorTimeline(&noInterrogatorTimeline),
      map(&noMap),
      messageBox(&noMessageBox),
      interrogatorRanking(&noInterrogatorRanking),
      serialSource(&noSerialSource),
      decoderLink(&noDecoderLink),
      rawClient(&noRawClient),
      aircraftList(&noAircraftList),
      frameRateWindow(&noFrameRateWindow) {}

}  // namespace aerotrace
