#pragma once
// The parts that decode frames, built as the station builds them but without the station:
// the ring and its intake, the aircraft table and database, the tracks, the view, the CPR
// decoder, the apply step and the frame decoder, with their clock, options, lists and logs.
// No servers, no sockets, no serial link: the lines for the servers go to do-nothing
// stand-ins unless a test sets apply.rawServer, apply.decodedServer or planes.decodedServer.
// The members carry the station's names, so what a test does with them reads the same.
#include <string>

#include "decode/CprDecoder.h"
#include "decode/FrameApply.h"
#include "decode/FrameDecoder.h"
#include "feeds/HeartbeatRing.h"
#include "intake/FrameRing.h"
#include "intake/Intake.h"
#include "map/MapView.h"
#include "map/PortMap.h"
#include "persist/Logs.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "station/StatusTexts.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/PlaneTable.h"
#include "tracking/Tracks.h"

namespace aerotrace::testsupport {

struct DecoderParts {
    // capacity: the aircraft slots. folder: where the logs and the record files go.
    DecoderParts(int capacity, std::string folder)
        : programFolder(std::move(folder)),
          logs({clock, options, memo1, programFolder}),
          intake({clock, options, counters, status, memo1, logs, ring}),
          airframes({clock, options, memo1, outlets, programFolder}),
          planes({clock, options, selection, outlets, airframes}, capacity),
          view({options, counters, selection, outlets, logs, planes, tracks}),
          tracks({clock, memo1, planes, view}),
          cpr(clock, options, view.ReceiverPosition, portMap),
          apply({planes, tracks, view, memo2, logs, options, selection, counters, outlets}),
          decoder({ring, planes, airframes, logs, options, counters, status, cpr, heartbeat,
                   outlets, apply}) {
        if (!programFolder.empty() && !programFolder.ends_with('/')) programFolder.append(1, '/');
        apply.rawServer = &noRawServer;
        apply.decodedServer = &noDecodedServer;
        planes.decodedServer = &noDecodedServer;
    }
    DecoderParts(const DecoderParts&) = delete;
    DecoderParts& operator=(const DecoderParts&) = delete;

    std::string programFolder;
    Clock clock;
    StationOptions options;
    StationCounters counters;
    SelectionState selection;
    StatusTexts status;
    MessageList memo1;  // "RAW-data and Info"
    MessageList memo2;  // "decoded data"
    Outlets outlets;    // every one a do-nothing outlet until a test sets its own

    Logs logs;
    FrameRing ring;
    Intake intake;
    AircraftDatabase airframes;
    PlaneTable planes;
    MapView view;
    Tracks tracks;
    TPortMap portMap;
    CprDecoder cpr;
    HeartbeatRing heartbeat;  // the samples of the decoder's status frames
    FrameApply apply;
    FrameDecoder decoder;

    RawDataServerOutlet noRawServer;
    DecodedDataServerOutlet noDecodedServer;
};

}  // namespace aerotrace::testsupport
