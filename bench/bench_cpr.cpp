// Global CPR decoding: even/odd pairs per second, the bare arithmetic and the whole path of
// a position message through the aircraft record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "decode/CprMath.h"
#include "decode/ExtendedSquitter.h"
#include "tests/support/DecoderParts.h"

using namespace aerotrace;

namespace {

// One position in both CPR formats, as if the aircraft had not moved between the two messages.
struct Pair {
    cpr::Encoded even, odd;
};

// Pairs spread over the globe, so the zone-count lookup sees every latitude band.
std::vector<Pair> RandomPairs(cpr::Kind kind, int count) {
    // The fixed seed gives every run the same pairs, which keeps timings comparable.
    std::mt19937 random(1090);
    std::uniform_real_distribution<double> lat(-85.0, 85.0), lon(-180.0, 180.0);
    std::vector<Pair> pairs;
    for (int i = 0; i < count; ++i) {
        // Separate declarators fix the order of the two draws; as arguments of one call their
        // order would be unspecified.
        const double la = lat(random), lo = lon(random);
        pairs.push_back({cpr::Encode(la, lo, false, kind), cpr::Encode(la, lo, true, kind)});
    }
    return pairs;
}

void BM_GlobalAirbornePairs(benchmark::State& state) {
    const std::vector<Pair> pairs = RandomPairs(cpr::Kind::Airborne, 4096);
    std::size_t i = 0;
    cpr::Position pos;
    for (auto _ : state) {
        // The mask replaces a division and works only because the count, 4096, is a power of two;
        // change both together. The increment comes before the flag i & 1 below is read, so pair 0
        // goes with 1, pair 1 with 0, and the same on every later round.
        const Pair& p = pairs[i++ & 4095];
        benchmark::DoNotOptimize(
            cpr::DecodeGlobalAirborne(p.even.lat, p.even.lon, p.odd.lat, p.odd.lon, i & 1, pos));
        benchmark::DoNotOptimize(pos);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("pairs");
}
BENCHMARK(BM_GlobalAirbornePairs);

void BM_GlobalSurfacePairs(benchmark::State& state) {
    // The pairs must be encoded as surface positions too: that format uses smaller zones than the
    // airborne one, so airborne pairs would decode to other places.
    const std::vector<Pair> pairs = RandomPairs(cpr::Kind::Surface, 4096);
    std::size_t i = 0;
    cpr::Position pos;
    for (auto _ : state) {
        const Pair& p = pairs[i++ & 4095];
        benchmark::DoNotOptimize(cpr::DecodeGlobalSurface(p.even.lat, p.even.lon, p.odd.lat,
                                                          p.odd.lon, true, i & 1, pos));
        benchmark::DoNotOptimize(pos);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("pairs");
}
BENCHMARK(BM_GlobalSurfacePairs);

void BM_NL(benchmark::State& state) {
    double lat = -89.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cpr::NL(lat));
        lat += 0.37;
        // Stepping back by 178 rather than to -89 shifts each sweep: 88.97 goes to 89.34 and then
        // to -88.66, so the next sweep visits other latitudes.
        if (lat > 89.0) lat -= 178.0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NL);

// Alternating even and odd messages of 200 aircraft through DecodeME: every message after the
// first of an aircraft completes a pair, is checked, stored and appended to the track.
void BM_PositionMessages(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "aerotrace-bench-cpr/").string();
    testsupport::DecoderParts parts(256, folder);
    parts.clock.set(makeDayTime(2024, 5, 1, 12));
    // Degrees to radians. The aircraft below lie from 48.01 to 51.99 N and 6 to 11.97 E, around
    // this receiver.
    parts.view.NewReceiverPosition(50.0 * 0.017453292519943295, 8.0 * 0.017453292519943295);
    constexpr int kAircraft = 200;
    std::vector<FrameContext> messages(2 * kAircraft);
    for (int a = 0; a < kAircraft; ++a) {
        const int slot = parts.planes.NewPlane(0x400000 + a);
        const double lat = 48.01 + a * 0.02, lon = 6.0 + a * 0.03;
        for (int odd = 0; odd < 2; ++odd) {
            // Even and odd of one aircraft are neighbours: aircraft 3 has messages 6 and 7.
            FrameContext& ctx = messages[2 * a + odd];
            const cpr::Encoded e = cpr::Encode(lat, lon, odd, cpr::Kind::Airborne);
            // Type code 11 fills the top five bits; the odd flag is bit 2 of the third byte. The
            // two 17-bit coordinates follow without gaps: a latitude of 0x12345 leaves 2 in the
            // third byte, 0x46 in the fourth and 0x8A in the fifth, whose lowest bit is the top
            // bit of the longitude.
            const uint8_t me[7] = {uint8_t(11 << 3),
                                   0x5C,
                                   uint8_t(0x30 | odd << 2 | e.lat >> 15),
                                   uint8_t(e.lat >> 7),
                                   uint8_t(e.lat << 1 | e.lon >> 16),
                                   uint8_t(e.lon >> 8),
                                   uint8_t(e.lon)};
            // Format 17, capability 5. Address and parity are not filled in; the slot tells
            // DecodeME the aircraft.
            ctx.frame.data[0] = 0x8D;
            std::memcpy(&ctx.frame.data[4], me, sizeof me);
            ctx.slot = slot;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        FrameContext& ctx = messages[i++ % messages.size()];
        // The contexts are used again on every round of 400 messages, so the text of the last
        // round is dropped first.
        ctx.line.clear();
        DecodeME(SquitterMode::AdsB, ctx, parts.planes, parts.cpr);
        benchmark::DoNotOptimize(ctx.line.text().data());
        // i is already incremented, so this first happens after 1024 messages, about two and a
        // half rounds. Neighbouring messages are thus at most 0.5 s apart on the test clock.
        if ((i & 1023) == 0) {
            parts.clock.advanceSeconds(0.5);
            // keep the tracks from filling: the table's compression is measured elsewhere
            for (int a = 0; a < kAircraft; ++a) parts.planes[a].trackLast = -1;
        }
    }
    // Counted after the timed loop as a check on the work done: once all 400 messages have been
    // through, a result below 200 means some aircraft got no position.
    int placed = 0;
    for (int a = 0; a < kAircraft; ++a) placed += parts.planes[a].lastPositionTime != 0;
    state.counters["aircraft_placed"] = placed;
    // Items are single messages here, not pairs, so the rate does not compare directly with the
    // pair benchmarks above.
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel("messages");
}
BENCHMARK(BM_PositionMessages);

}  // namespace
