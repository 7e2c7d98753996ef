#pragma once
// The decoder's working record of the one frame being decoded.
#include <cstdint>
#include <string>

#include "decode/DecodedLine.h"
#include "decode/SquitterFields.h"
#include "intake/FrameRing.h"

namespace aerotrace {

struct FrameContext {
    RawFrame frame;
    int df = 0;     // data byte 0 >> 3; 24..31 stored as 24
    int low3 = 0;   // data byte 0 & 7: CA, FS, CF or AF
    int slot = -1;  // aircraft slot; -1 = none
    uint32_t address = 0;
    uint32_t crc = 0;
    uint32_t parity = 0;
    int interrogator = 0;        // DF11: accepted interrogator code, 0 = none
    std::string addressText;     // 6 upper-case hex digits
    std::string country;         // the country of the address, set with addressText
    DecodedLine line;
    const char* typeName = "";   // 16 characters
    int serverType = 0;          // transmission type for the decoded-data server; 0 = none
    int altitude = 0;            // the last altitude decoded in this frame, feet
    const char* oldMarker = "";  // "(old)  " after a Gillham-coded altitude
    bool badChar = false;
    bool commBIdentStored = false;  // a Comm-B identification became the aircraft's ident
    SquitterFields es;

    bool longFrame() const { return df >= 16; }
};

}  // namespace aerotrace
