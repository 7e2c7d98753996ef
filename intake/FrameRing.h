#pragma once
// The ring of received frames between the intake steps and the frame decoder.
#include <array>
#include <cstdint>

#include "station/DayTime.h"

namespace aerotrace {

struct RawFrame {
    uint8_t data[14] = {};    // a 7-byte frame fills bytes 0..6, bytes 7..13 are then 0
    DayTime time = 0;         // arrival time, or the local time of the frame's time tag
    uint8_t fromNetwork = 0;  // 0 serial decoder, 1 RAW-data client
};

class FrameRing {
  public:
    static constexpr int kSize = 1024;

    bool empty() const { return ringRead == ringWrite; }
    // Takes the next waiting frame, oldest first. False when none waits.
    bool take(RawFrame& out) {
        if (empty()) return false;
        ringRead = (ringRead + 1) % kSize;
        out = frames[ringRead];
        return true;
    }
    int waiting() const { return (ringWrite - ringRead + kSize) % kSize; }
    // The ring position of the frame `ahead` places after the next one, or -1 when fewer
    // frames wait.
    int positionAhead(int ahead) const {
        return ahead < waiting() ? (ringRead + 1 + ahead) % kSize : -1;
    }
    void reset() {
        frames.fill(RawFrame{});
        ringRead = ringWrite = 0;
    }

    std::array<RawFrame, kSize> frames{};
    int ringWrite = 0;  // the slot written last
    int ringRead = 0;   // the slot consumed last
};

}  // namespace aerotrace
