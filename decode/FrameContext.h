#pragma once
// The decoder's working record of the one frame being decoded. The decoders fill it with
// what they found; the apply step (FrameApply) acts on it once the frame is decoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "decode/DecodedLine.h"
#include "decode/SquitterFields.h"
#include "intake/FrameRing.h"

namespace aerotrace {

// Why the even/odd pair of a position message gave no position of its own.
enum class PairRefusal : uint8_t {
    None,              // decoded from the pair, or no position message
    NoPartner,         // the other half is missing or is of the other kind (surface/airborne)
    TooFarApart,       // the halves came further apart than the pairing limit
    LatitudeZones,     // the halves lie in different latitude zones: the pair is inconsistent
    SurfaceUnresolved  // no airport and no receiver hemisphere names the surface position
};

// Why a position message left the aircraft's position as it was.
enum class PositionRefusal : uint8_t {
    None,         // accepted, or no position message
    NoReference,  // no pair, and nothing to decode it locally against
    OutOfRange,   // local decoding gave a position beyond the range limit
    Jump          // too far from where the aircraft was expected: not plausible
};

struct FrameContext {
    RawFrame frame;
    int df = 0;     // data byte 0 >> 3; 24..31 stored as 24
    int low3 = 0;   // data byte 0 & 7: CA, FS, CF or AF
    int slot = -1;  // aircraft slot; -1 = none
    uint32_t address = 0;
    uint32_t crc = 0;
    uint32_t parity = 0;
    int interrogator = 0;  // DF11: accepted interrogator code, 0 = none
    DecodedLine line;
    std::string_view typeName;   // 16 characters, or none
    int serverType = 0;          // transmission type for the decoded-data server; 0 = none
    int altitude = 0;            // the last altitude decoded in this frame, feet
    const char* oldMarker = "";  // "(old)  " after a Gillham-coded altitude
    bool badChar = false;
    SquitterFields es;

    // What the apply step acts on.
    bool identChanged = false;      // the aircraft took a new identification
    bool positionMessage = false;   // an airborne or surface position message was decoded
    bool positionAccepted = false;  // ... and its position became the aircraft's
    PairRefusal pairRefusal = PairRefusal::None;
    PositionRefusal positionRefusal = PositionRefusal::None;
    std::size_t squitterTextStart = 0;  // where the extended squitter's part of the line starts

    // A new frame: nothing found yet.
    void clearReport() {
        identChanged = positionMessage = positionAccepted = false;
        pairRefusal = PairRefusal::None;
        positionRefusal = PositionRefusal::None;
    }

    bool longFrame() const { return df >= 16; }
};

}  // namespace aerotrace
