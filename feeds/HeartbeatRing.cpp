/*
 * Raises graph scales to round steps and stores status samples in a ring where each new one
 * replaces the oldest.
 */
#include "feeds/HeartbeatRing.h"

namespace aerotrace {

// The result is above the input except at 65535: 99 gives 100, 100 gives 200, and 59999 gives
// 60000.
uint16_t nextScaleStep(uint16_t scale) {
    if (scale < 100) return static_cast<uint16_t>(scale / 10 * 10 + 10);
    if (scale < 1000) return static_cast<uint16_t>(scale / 100 * 100 + 100);
    if (scale < 10000) return static_cast<uint16_t>(scale / 1000 * 1000 + 1000);
    if (scale < 60000) return static_cast<uint16_t>(scale / 10000 * 10000 + 10000);
    return 65535;
}

void HeartbeatRing::eraseheartdata() {
    samples_.fill(HeartbeatSample{});
    heartbeatNext = 0;
}

void HeartbeatRing::addSample(const HeartbeatSample& sample) {
    samples_[static_cast<std::size_t>(heartbeatNext)] = sample;
    // Slot 255 is followed by slot 0.
    heartbeatNext = (heartbeatNext + 1) % kSize;
}

}  // namespace aerotrace
