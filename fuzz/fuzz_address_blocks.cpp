// The address blocks "extra/state_icao24.txt" that name the country of an address, read
// from arbitrary bytes, then looked up.
#include "FuzzFiles.h"

using namespace aerotrace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Station& station = fuzz::FilesStation();
    fuzz::WriteInput(station, "extra/state_icao24.txt", data, size);
    station.airframes.Loadicao24();
    for (uint32_t address = 0; address <= 0xFFFFFF; address += 0x0FFFFF) {
        // Country names are 10 to 14 characters.
        if (station.airframes.countryText(address).size() > 64) __builtin_trap();
    }
    return 0;
}
