// A saved aircraft registry page, read from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tracking/RegistryPage.h"

using namespace aerotrace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const AirframeRecord r =
        parseRegistryPage(std::string_view(reinterpret_cast<const char*>(data), size));
    // A usable page names a 24-bit address; the record's line must stay one line.
    if (r.found != (r.address != 0) || r.address > 0xFFFFFF) __builtin_trap();
    for (std::string_view field : {r.registration.view(), r.type.view(), r.subType.view()})
        for (char c : field)
            if (c == '\t' || c == '\r' || c == '\n') __builtin_trap();
    return 0;
}
