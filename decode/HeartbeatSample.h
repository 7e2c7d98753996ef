#pragma once
#include <cstdint>

namespace aerotrace {

// One decoder status report, from a DF23 frame of the Kestrel decoder.
struct HeartbeatSample {
    uint16_t uref = 0;     // comparator reference level, raw; x 0.9765625 = mV
    uint16_t usignal = 0;  // mean signal level, raw
    uint16_t headerErrors = 0;
    uint16_t dataErrors = 0;
    uint16_t receivedFrames = 0;  // frames from the serial decoder since the last report
    uint16_t sentFrames = 0;
    uint16_t lostFrames = 0;
    uint8_t marked = 0;  // 1: drawn in red
};

}  // namespace aerotrace
