// An airport file read from arbitrary bytes into the airport position index, then asked
// for a few positions.
#include "FuzzFiles.h"
#include "map/AirportIndexFile.h"

using namespace aerotrace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Station& station = fuzz::FilesStation();
    const std::string path = fuzz::WriteInput(station, "extra/airports.txt", data, size);
    LoadAirportIndex(station, path);
    for (double lat : {-90.0, -45.5, 0.0, 50.03, 90.0})
        for (double lon : {-180.0, -0.01, 8.57, 179.99}) station.portMap.Lookup(lon, lat);
    return 0;
}
