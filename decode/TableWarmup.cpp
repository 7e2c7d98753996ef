/*
 * Collects the addresses of the current frame and of those queued behind it, then passes them to
 * the plane table in one call. Each address found goes into one list, and that of a position frame
 * into a second list as well. Nothing is decoded or taken from the ring here.
 */
#include "decode/TableWarmup.h"

#include <algorithm>

#include "decode/FrameCrc.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

// Three bytes as one 24-bit number, the first the highest.
uint32_t bytes24(const uint8_t* d) {
    return uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
}

}  // namespace

uint32_t likelyAddress(const RawFrame& frame) {
    const uint8_t* d = frame.data;
    const int df = d[0] >> 3;
    switch (df) {
        case 11:
        case 17:
        case 18:
            return bytes24(d + 1);
        case 0:
        case 4:
        case 5:
        case 16:
        case 20:
        case 21: {
            // DF16 and up are 14 bytes long with the parity in bytes 11 to 13; the lower formats
            // here have 7 bytes and parity in 4 to 6. XOR with the computed CRC leaves the
            // address.
            const std::size_t parityAt = df >= 16 ? 11 : 4;
            return (FrameCrc(d, parityAt) ^ bytes24(d + parityAt)) & 0xFFFFFF;
        }
        default:
            return 0;
    }
}

bool carriesPosition(const RawFrame& frame) {
    const int df = frame.data[0] >> 3;
    if (df != 17 && df != 18) return false;
    const int typeCode = frame.data[4] >> 3;
    return (typeCode >= 5 && typeCode <= 18) || (typeCode >= 20 && typeCode <= 22);
}

int TableWarmup::warm(const RawFrame& current, const FrameRing& ring) {
    // Three waiting frames give 4, 300 give 256.
    const int count = std::min(ring.waiting() + 1, kBatch);
    int addresses = 0;
    int positioned = 0;
    for (int i = 0; i < count; ++i) {
        const RawFrame& frame =
            i == 0 ? current : ring.frames[std::size_t(ring.positionAhead(i - 1))];
        const uint32_t address = likelyAddress(frame);
        // A skipped frame still counts in the returned total.
        if (!address) continue;
        addresses_[std::size_t(addresses++)] = address;
        if (carriesPosition(frame)) positioned_[std::size_t(positioned++)] = address;
    }
    planes_.warm({addresses_.data(), std::size_t(addresses)},
                 {positioned_.data(), std::size_t(positioned)});
    return count;
}

}  // namespace aerotrace
