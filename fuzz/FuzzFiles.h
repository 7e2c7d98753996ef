#pragma once
// For the fuzz targets of the file readers: one station for the whole run in a folder of
// its own, and each input written to the file the reader reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <memory>
#include <string>

#include "station/Station.h"

namespace aerotrace::fuzz {

inline Station& FilesStation() {
    static std::unique_ptr<Station> station = [] {
        char folder[] = "/tmp/aerotrace-fuzz-files-XXXXXX";
        const char* made = mkdtemp(folder);
        const std::string home = std::string(made ? made : "/tmp") + "/";
        std::filesystem::create_directories(home + "extra");
        auto s = std::make_unique<Station>(256, home);
        s->clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
        s->memo1.setKeepLines(false);
        s->memo2.setKeepLines(false);
        return s;
    }();
    return *station;
}

// Writes the input to the file below the station's program folder; its full path.
inline std::string WriteInput(Station& station, const char* relativePath, const uint8_t* data,
                              std::size_t size) {
    const std::string path = station.programFolder + relativePath;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace aerotrace::fuzz
