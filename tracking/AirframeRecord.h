#pragma once
#include <cstdint>

#include "station/FixedText.h"

namespace aerotrace {

// One aircraft-database entry.
struct AirframeRecord {
    uint32_t address = 0;  // 24-bit aircraft address; 0 is never stored
    bool found = false;    // set in the copy handed out by findairframe
    FixedText<16> registration;
    FixedText<16> type;  // its first three characters decide the heavy symbol
    FixedText<32> subType;
};

}  // namespace aerotrace
