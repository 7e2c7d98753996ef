// Arbitrary frames straight into the ring, then the decoder, on one set of the decoding parts
// that lives across inputs (the aircraft table, the interrogator counts and the CPR state carry
// over).
//
// An input is a run of 16-byte records:
//   bytes 0..13  the frame data
//   byte 14      bit 0 from the network, bit 1 Ground RADAR, bit 2 LocalRawOnly,
//                bit 3 filter on, bit 4 an aircraft selected, bit 5 map maximised,
//                bit 6 give the frame a parity that checks (see below)
//   byte 15      the overlay for bit 6: a low interrogator code for an announced address,
//                else the address of the aircraft in slot (byte 15 mod table size)
#include <cstdint>
#include <cstdlib>  // mkdtemp
#include <cstring>
#include <memory>
#include <string>

#include "decode/FrameCrc.h"
#include "tests/support/DecoderParts.h"

namespace {

using namespace aerotrace;
using testsupport::DecoderParts;

DecoderParts& FuzzParts() {
    static std::unique_ptr<DecoderParts> parts = [] {
        // The aircraft database writes its file of unknown aircraft here.
        char folder[] = "/tmp/aerotrace-fuzz-decode-XXXXXX";
        const char* made = mkdtemp(folder);
        auto s = std::make_unique<DecoderParts>(256, std::string(made ? made : "/tmp") + "/");
        s->clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
        s->memo1.setKeepLines(false);
        s->memo2.setKeepLines(false);
        return s;
    }();
    return *parts;
}

void SetParity(RawFrame& frame, uint32_t overlay) {
    const int at = (frame.data[0] >> 3) >= 16 ? 11 : 4;
    const uint32_t parity = FrameCrc(frame.data, std::size_t(at)) ^ overlay;
    frame.data[at] = uint8_t(parity >> 16);
    frame.data[at + 1] = uint8_t(parity >> 8);
    frame.data[at + 2] = uint8_t(parity);
}

// Now and then the table refresh runs, so aircraft are dropped again and slots reused.
void AgeTable(DecoderParts& parts) {
    parts.clock.advanceSeconds(400);
    for (int slot = parts.planes.maxSlot(); slot >= 0; --slot)
        if (parts.planes[slot].used) parts.planes.AgeAircraft(slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static unsigned inputs = 0;
    DecoderParts& parts = FuzzParts();
    if (++inputs % 1000 == 0) AgeTable(parts);

    for (std::size_t at = 0; at + 16 <= size; at += 16) {
        const uint8_t* record = data + at;
        const uint8_t flags = record[14];
        RawFrame frame;
        std::memcpy(frame.data, record, 14);
        frame.fromNetwork = flags & 1;
        frame.time = parts.clock.now();
        parts.options.groundRadar = flags & 2;
        parts.options.localRawOnly = flags & 4;
        parts.options.filterEnabled = flags & 8;
        parts.selection.selectionHold = (flags & 16) ? 30 : 0;
        parts.selection.pickedSlot = record[15] % parts.planes.capacity();
        parts.options.displayMaximised = flags & 32;
        if (flags & 64) {
            const int df = frame.data[0] >> 3;
            const bool announced = df == 11 || (df >= 17 && df <= 19);
            const int slot = record[15] % (parts.planes.maxSlot() + 1);
            SetParity(frame, announced ? record[15] % 96 : parts.planes[slot].address);
        }
        parts.intake.getnextframe(frame);
        parts.clock.advanceSeconds(0.001);
        if (parts.ring.waiting() >= 512) parts.decoder.Decode();
    }
    // A status frame may leave frames for the next run, as the main cycle would; every run
    // takes at least one frame, so this ends.
    while (!parts.ring.empty()) parts.decoder.Decode();
    return 0;
}
