#pragma once
// The decoder status reports of the last five minutes: a ring of 256 samples, oldest at
// heartbeatNext. The frame decoder hands every DF23 status frame here and asks the decoder
// status window (its outlet) to draw the ring while it is shown.
#include <array>
#include <cstddef>
#include <cstdint>

#include "decode/HeartbeatSample.h"

namespace aerotrace {

// The step a graph scale is raised to: the next multiple of 10 below 100, of 100 below 1000,
// of 1000 below 10000, of 10000 above. The 16-bit scale has no multiple of 10000 above 60000,
// so from there it is 65535, the largest value a sample can hold.
uint16_t nextScaleStep(uint16_t scale);

class HeartbeatRing {
  public:
    static constexpr int kSize = 256;

    // Sample k, 0 = the oldest.
    const HeartbeatSample& sampleAt(int k) const {
        return samples_[static_cast<std::size_t>((heartbeatNext + k) % kSize)];
    }
    const HeartbeatSample& newest() const { return sampleAt(kSize - 1); }

    // Every sample zero, the ring empty.
    void eraseheartdata();
    void addSample(const HeartbeatSample& sample);

    int heartbeatNext = 0;  // the slot written next

  private:
    std::array<HeartbeatSample, kSize> samples_{};
};

}  // namespace aerotrace
