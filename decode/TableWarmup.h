#pragma once
// Decoding waits on memory more than on work: after the pause between two cycles the table
// entries a frame needs (its index entry, record and track point) are no longer cached.
// Loading them for a whole batch of waiting frames before any is decoded has the processor
// fetch many at once instead of one frame's at a time.
#include <array>
#include <cstdint>

#include "intake/FrameRing.h"

namespace aerotrace {

class PlaneTable;

// The address a frame most likely belongs to: announced in DF11, DF17 and DF18, laid over
// the parity in the surveillance and Comm-B replies; 0 for the other formats. Only a guess:
// the parity checks decide.
uint32_t likelyAddress(const RawFrame& frame);
// An extended squitter of a surface or airborne position: the frames that add a track point.
bool carriesPosition(const RawFrame& frame);

class TableWarmup {
  public:
    // Frames loaded together: a cycle's at 10,000 frames a second, and few enough that what
    // is loaded stays cached until used.
    static constexpr int kBatch = 256;

    explicit TableWarmup(const PlaneTable& planes) : planes_(planes) {}

    // Loads the table entries of `current` (the frame just taken from the ring) and of the
    // frames waiting behind it, up to a batch; returns how many frames that covered.
    int warm(const RawFrame& current, const FrameRing& ring);

  private:
    const PlaneTable& planes_;
    std::array<uint32_t, kBatch> addresses_{};
    std::array<uint32_t, kBatch> positioned_{};  // those of position frames
};

}  // namespace aerotrace
