// Arbitrary frames straight into the ring, then the decoder, on one station that lives across
// inputs (the aircraft table, the interrogator counts and the CPR state carry over).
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
#include "station/Station.h"

namespace {

using namespace aerotrace;

Station& FuzzStation() {
    static std::unique_ptr<Station> station = [] {
        // The aircraft database writes its file of unknown aircraft here.
        char folder[] = "/tmp/aerotrace-fuzz-decode-XXXXXX";
        const char* made = mkdtemp(folder);
        auto s = std::make_unique<Station>(256, std::string(made ? made : "/tmp") + "/");
        s->clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
        s->memo1.setKeepLines(false);
        s->memo2.setKeepLines(false);
        return s;
    }();
    return *station;
}

void SetParity(RawFrame& frame, uint32_t overlay) {
    const int at = (frame.data[0] >> 3) >= 16 ? 11 : 4;
    const uint32_t parity = FrameCrc(frame.data, std::size_t(at)) ^ overlay;
    frame.data[at] = uint8_t(parity >> 16);
    frame.data[at + 1] = uint8_t(parity >> 8);
    frame.data[at + 2] = uint8_t(parity);
}

// Now and then the table refresh runs, so aircraft are dropped again and slots reused.
void AgeTable(Station& station) {
    station.clock.advanceSeconds(400);
    for (int slot = station.planes.maxSlot(); slot >= 0; --slot)
        if (station.planes[slot].used) station.planes.AgeAircraft(slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static unsigned inputs = 0;
    Station& station = FuzzStation();
    if (++inputs % 1000 == 0) AgeTable(station);

    for (std::size_t at = 0; at + 16 <= size; at += 16) {
        const uint8_t* record = data + at;
        const uint8_t flags = record[14];
        RawFrame frame;
        std::memcpy(frame.data, record, 14);
        frame.fromNetwork = flags & 1;
        frame.time = station.clock.now();
        station.options.groundRadar = flags & 2;
        station.options.localRawOnly = flags & 4;
        station.options.filterEnabled = flags & 8;
        station.selection.selectionHold = (flags & 16) ? 30 : 0;
        station.selection.pickedSlot = record[15] % station.planes.capacity();
        station.options.displayMaximised = flags & 32;
        if (flags & 64) {
            const int df = frame.data[0] >> 3;
            const bool announced = df == 11 || (df >= 17 && df <= 19);
            const int slot = record[15] % (station.planes.maxSlot() + 1);
            SetParity(frame, announced ? record[15] % 96 : station.planes[slot].address);
        }
        station.intake.getnextframe(frame);
        station.clock.advanceSeconds(0.001);
        if (station.ring.waiting() >= 512) station.decoder.Decode();
    }
    // A status frame may leave frames for the next run, as the main cycle would; every run
    // takes at least one frame, so this ends.
    while (!station.ring.empty()) station.decoder.Decode();
    return 0;
}
