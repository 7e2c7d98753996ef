#pragma once
// Drives the intake steps with fuzz input, the way the main cycle does: each
// cycle a chunk for the serial step and/or the network step, then the decoder empties the
// ring; at the end both buffers are flushed.
//
// Byte 0 of the input chooses the set-up, the rest is the byte stream:
//   bit 0     tag clock 20 MHz (else 12 MHz)
//   bit 1     raw listing in Memo1
//   bit 2     time gauge shown
//   bit 3     offset regulation on
//   bits 4-5  route: 0 serial, 1 network, 2 alternating, 3 every chunk to both
//   bits 6-7  largest chunk: 8, 64, 512 or 4096 bytes
// The chunk sizes, the clock steps and the bursts that fill the ring come from a generator
// seeded by byte 0, so any recording can serve as a seed as it stands.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/DecoderParts.h"

namespace aerotrace::fuzz {

using testsupport::DecoderParts;

// One set of the decoding parts for the whole fuzzing run: building them costs far more than
// a run of the intake. Each input starts from a cleared intake and an empty aircraft table.
inline DecoderParts& fuzzParts() {
    static std::unique_ptr<DecoderParts> parts = [] {
        // The aircraft database may write its file of unknown aircraft here.
        char folder[] = "/tmp/aerotrace-fuzz-intake-XXXXXX";
        const char* made = mkdtemp(folder);
        auto s = std::make_unique<DecoderParts>(256, std::string(made ? made : "/tmp") + "/");
        s->memo1.setKeepLines(false);
        s->memo2.setKeepLines(false);
        return s;
    }();
    return *parts;
}

inline void resetParts(DecoderParts& parts) {
    Intake& intake = parts.intake;
    intake.serialRx = TrxString{};
    intake.netRx = TrxString{};
    intake.netIn.clear();
    intake.zeroTime = 0;
    intake.zeroTimeCorrections = 0;
    parts.ring.reset();
    parts.planes.reset();
    parts.counters = StationCounters{};
    parts.status = StatusTexts{};
    parts.options = StationOptions{};
    parts.clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
}

// A broken promise of the intake is a crash the fuzzer reports.
inline void check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "intake promise broken: %s\n", promise);
    std::abort();
}

inline void checkBounds(const DecoderParts& parts) {
    const Intake& in = parts.intake;
    check(parts.ring.waiting() <= FrameRing::kSize - 1, "ring within its size");
    check(in.serialRx.text.size() <= Intake::kBufferLimit, "serial buffer bounded");
    check(in.netRx.text.size() <= Intake::kBufferLimit, "network buffer bounded");
    check(in.netIn.size() <= Intake::kBufferLimit, "netIn bounded");
}

inline void runIntake(const uint8_t* data, std::size_t size, bool binary) {
    if (size == 0) return;
    const uint8_t setup = data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    DecoderParts& parts = fuzzParts();
    resetParts(parts);
    StationOptions& options = parts.options;
    options.tagClockHz = (setup & 1) ? 20'000'000 : 12'000'000;
    options.rawListing = setup & 2;
    options.showTimeGauge = setup & 4;
    options.autoRegulation = setup & 8;
    options.decoderType = DecoderType::Beast;
    options.beastBinaryFormat = binary;
    options.netBinary = binary;
    const int route = (setup >> 4) & 3;
    const std::size_t largestChunk = std::size_t(8) << (3 * (setup >> 6));

    uint32_t state = 0x9E3779B9u ^ (uint32_t(setup) * 2654435761u) ^ uint32_t(size);
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };

    Intake& intake = parts.intake;
    int cycle = 0;
    int bursts = 0;
    static std::string burst;
    for (std::size_t at = 0; at < stream.size(); ++cycle) {
        const std::size_t length =
            std::min<std::size_t>(1 + next() % largestChunk, stream.size() - at);
        const std::string_view chunk = stream.substr(at, length);
        at += length;
        // Mostly one cycle; now and then a jump of the clock that the tag check must catch.
        parts.clock.advanceSeconds(next() % 16 == 0 ? 3.0 : 0.016);
        // Now and then (at most twice an input, to keep runs short) a burst: the chunk over
        // and over, about 64 kB in one read, more than the ring holds.
        std::string_view read = chunk;
        if (bursts < 2 && next() % 32 == 0) {
            ++bursts;
            burst.clear();
            while (burst.size() < 65536) burst.append(chunk);
            read = burst;
        }
        const bool toSerial = route == 0 || route == 3 || (route == 2 && cycle % 2 == 0);
        const bool toNet = route == 1 || route == 3 || (route == 2 && cycle % 2 == 1);
        if (toSerial) intake.serialChunkArrived(read);
        if (toNet) intake.netChunkArrived(read);
        if (toNet) intake.WorkoffNet();
        checkBounds(parts);
        parts.decoder.Decode();
    }
    // Each Decode takes at least one frame; it may stop early (a full aircraft table).
    auto decodeAll = [&parts] {
        while (!parts.ring.empty()) parts.decoder.Decode();
    };
    while (intake.flushSerial() == CutResult::RingFull) decodeAll();
    while (intake.flushNet() == CutResult::RingFull) decodeAll();
    decodeAll();
    check(intake.serialRx.text.empty() && intake.netRx.text.empty(), "flush empties the buffers");
}

}  // namespace aerotrace::fuzz
