// Arbitrary bytes from a GPS receiver: cut into sentences in pieces of every size, each read
// into the fix. Nothing may read out of bounds, and what waits stays bounded.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gps/NmeaBuffer.h"
#include "gps/NmeaSentence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace aerotrace;
    if (size == 0) return 0;
    // The first byte sets the piece size, as the port may hand the bytes over.
    const std::size_t piece = 1 + data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    NmeaBuffer buffer;
    GpsFix fix;
    fix.markSatellitesEmpty();
    std::string sentence;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        buffer.append(bytes.substr(at, piece));
        while (buffer.takeSentence(sentence)) readNmeaSentence(sentence, fix, 46391.0);
        if (buffer.pending().size() > NmeaBuffer::kMaxPendingChars) std::abort();
    }
    return 0;
}
