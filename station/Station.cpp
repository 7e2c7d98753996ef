/*
 * Builds the program's parts as members of one object and connects them. The initialiser list
 * hands them the shared state and the neighbours they work with; the constructor body then sets
 * the links that go through interfaces.
 */
#include "station/Station.h"

#include <filesystem>

#include "map/MapProjection.h"

namespace aerotrace {

// Members are built in the order the class declares them, not in the order of this list. view
// comes before tracks yet is handed it, so its constructor must not use tracks.
Station::Station(int capacity, std::string folder)
    : programFolder(std::move(folder)),
      logs({clock, options, memo1, programFolder}),
      intake({clock, options, counters, status, memo1, logs, ring}),
      airframes({clock, options, memo1, outlets, programFolder}),
      planes({clock, options, selection, outlets, airframes}, capacity),
      view({options, counters, selection, outlets, logs, planes, tracks}),
      tracks({clock, memo1, planes, view}),
      mapFiles(*this),
      gpx(*this),
      cpr(clock, options, view.ReceiverPosition, portMap),
      apply({planes, tracks, view, memo2, logs, options, selection, counters, outlets}),
      decoder({ring, planes, airframes, logs, options, counters, status, cpr, decoderLink.heartbeat,
               outlets, apply}),
      cycle({clock, options, counters, selection, status, memo1, memo2, outlets, logs, ring, intake,
             decoder, apply, planes, view, decodedServer, rawServer}),
      rawClient(*this),
      decodedServer(*this),
      rawServer(*this) {
    registerMapProjection(view, maps);
    // The parts that call one another through a stand-in's interface.
    apply.rawServer = &rawServer;
    apply.decodedServer = &decodedServer;
    planes.decodedServer = &decodedServer;
    cycle.serialSource = &decoderLink;
    cycle.decoderLink = &decoderLink;
    cycle.rawClient = &rawClient;
    tileBackground.MakeSRTM = [this] { srtmBackground.MakeSRTM(); };
    // "data" becomes "data/"; an empty folder stays empty, as a lone "/" would mean the root.
    if (!programFolder.empty() && !programFolder.ends_with('/')) programFolder.append(1, '/');
}

std::string folderWithSlash(const std::string& path) {
    // "/opt/app" gives "/opt/", a bare "app" gives "./", and "/app" gives "/" without a second
    // slash.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) return "./";
    return folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace aerotrace
