#include "station/Station.h"

#include <filesystem>

#include "map/MapProjection.h"

namespace aerotrace {

Station::Station(int capacity, std::string folder)
    : programFolder(std::move(folder)),
      logs(*this),
      intake(*this),
      airframes(*this),
      planes(*this, capacity),
      decoder(*this),
      view(*this),
      tracks(*this),
      mapFiles(*this),
      gpx(*this),
      cpr(*this),
      cycle(*this),
      rawClient(*this),
      decodedServer(*this),
      rawServer(*this) {
    registerMapProjection(view, maps);
    // The parts that call one another through a stand-in's interface.
    decoder.rawServer = &rawServer;
    decoder.decodedServer = &decodedServer;
    planes.decodedServer = &decodedServer;
    cycle.serialSource = &decoderLink;
    cycle.decoderLink = &decoderLink;
    cycle.rawClient = &rawClient;
    if (!programFolder.empty() && !programFolder.ends_with('/')) programFolder.append(1, '/');
}

std::string folderWithSlash(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) return "./";
    return folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace aerotrace
