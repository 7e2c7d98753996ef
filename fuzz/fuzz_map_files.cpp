// Arbitrary bytes as the map files a user may download or edit: the first byte picks the
// reader (outline text, binary borders, state names, GPX, towns, airports, runways, ATS
// routes), the rest is the file. The lists are emptied before each input, so a list that
// fills up shows within one input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <memory>
#include <string>

#include "station/Station.h"

namespace {

using namespace aerotrace;

struct FuzzMaps {
    std::unique_ptr<Station> station;
    std::string folder;
};

FuzzMaps& Maps() {
    static FuzzMaps maps = [] {
        char folder[] = "/tmp/aerotrace-fuzz-maps-XXXXXX";
        const char* made = mkdtemp(folder);
        FuzzMaps m;
        m.folder = std::string(made ? made : "/tmp") + "/";
        m.station = std::make_unique<Station>(256, m.folder);
        m.station->memo1.setKeepLines(false);
        return m;
    }();
    return maps;
}

void writeInput(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzMaps& maps = Maps();
    Station& station = *maps.station;
    MapLists& lists = station.maps;
    lists.DetailedOutline.clear();
    lists.StateLabels.clear();
    lists.GpxPoints.clear();
    const std::string path = maps.folder + "input";
    writeInput(path, data + 1, size - 1);
    switch (data[0] % 8) {
        case 0:
            station.mapFiles.LoadMap(path);
            break;
        case 1:
            station.mapFiles.LoadBigMap(path);
            break;
        case 2:
            station.mapFiles.LoadStates(path);
            break;
        case 3:
            station.gpx.LoadGpxFile(path);
            break;
        case 4:
            station.mapFiles.LoadPorts(path);
            break;
        case 5:
            station.mapFiles.Load_apt_out(path);
            station.mapFiles.Load_ils_out(path);
            break;
        case 6:
            station.mapFiles.Load_ats_out(path, true);
            break;
        default:
            // The town list is read from its one place in the program folder.
            std::filesystem::create_directories(maps.folder + "extra");
            writeInput(maps.folder + "extra/citys.txt", data + 1, size - 1);
            station.mapFiles.LoadTowns();
            break;
    }
    if (lists.DetailedOutline.size() > lists.DetailedOutline.capacity() ||
        lists.StateLabels.size() > lists.StateLabels.capacity() ||
        lists.GpxPoints.size() > MapLists::kGpxMaxCount)
        std::abort();
    return 0;
}
