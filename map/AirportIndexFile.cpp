/*
 * Passes the path to the station's map files and returns their result.
 */
#include "map/AirportIndexFile.h"

#include "station/Station.h"

namespace aerotrace {

int LoadAirportIndex(Station& station, const std::string& path) {
    return station.mapFiles.LoadPorts(path);
}

}  // namespace aerotrace
