#pragma once
// The web addresses the program fetches from or opens. Each is a setting of its own in the
// settings file, so a site can point the program at the servers it may use.
#include <string>

namespace aerotrace {

struct WebAddresses {
    std::string osmTiles = "https://tile.openstreetmap.org/";  // OpenStreetMap tiles
    std::string mapQuestTiles =
        "https://tiles.aerotrace.example/tiles/1.0.0/osm/";             // "MapQuest/OSM"
    std::string aerialTiles = "https://tiles.aerotrace.example/naip/";  // "MapQuest/Aerial"
    std::string srtm = "https://srtm.aerotrace.example/img/srtm/";      // SRTM relief pictures
    std::string download = "https://download.aerotrace.example/";       // region maps, databases
    std::string registry = "https://registry.aerotrace.example/";       // aircraft registry pages
    std::string homePage = "https://www.aerotrace.example/";            // the program's home page
};

}  // namespace aerotrace
