// The aircraft database file "extra/icao24plus.txt" and its additions file, read from
// arbitrary bytes, then looked up.
#include "FuzzFiles.h"

using namespace aerotrace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Station& station = fuzz::FilesStation();
    // The first byte picks the file: the database itself or the additions appended to it.
    const bool additions = size > 0 && (data[0] & 1);
    fuzz::WriteInput(station, additions ? "extra/icao24plus1.txt" : "extra/icao24plus.txt", data,
                     size);
    station.airframes.LoadJets(false);
    if (additions) station.airframes.LoadJets(true);
    for (uint32_t address : {0u, 0x3C6586u, 0x4840D6u, 0xFFFFFFu}) {
        const AirframeRecord r = station.airframes.findairframe(address);
        (void)r;
    }
    return 0;
}
