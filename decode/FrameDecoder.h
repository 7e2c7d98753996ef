#pragma once
// Empties the frame ring: parity, the aircraft of each frame, its fields, the decoded line.
#include <array>
#include <cstdint>
#include <string_view>

#include "decode/FrameContext.h"

namespace aerotrace {

class Station;

class FrameDecoder {
public:
    explicit FrameDecoder(Station& station);

    void Decode();

    // One line to the decoded-data list, when it is shown.
    void ShowDecodedLine(std::string_view text);
    // Repaints the map after a position, at most every 14 cycles.
    void Airplot();

    // How often each DF11 interrogator code 0..80 has been seen.
    std::array<uint32_t, 81> interrogatorCounts{};

private:
    Station& station_;
    FrameContext ctx_;
};

}  // namespace aerotrace
