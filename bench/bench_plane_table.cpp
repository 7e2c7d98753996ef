// The aircraft table of the big build: resident memory with a hundred aircraft, and the
// per-frame costs of finding an aircraft and naming the country of an address.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "station/Station.h"

using namespace aerotrace;

namespace {

constexpr int kBigCapacity = 16384;

// Resident set size in bytes, from the second field of /proc/self/statm (pages).
double residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

void fillWithTracks(PlaneTable& planes, int aircraft) {
    for (int i = 0; i < aircraft; ++i) {
        const int slot = planes.NewPlane(0x3C0000 + uint32_t(i));
        planes.reserveTrack(slot, kTrackPoints);
        PlaneRecord& p = planes[slot];
        for (int k = 0; k < kTrackPoints; ++k) {
            p.track[k].latitude = 0.8 + k * 1e-5;
            p.track[k].longitude = 0.15;
            p.track[k].setAltitude(30000);
        }
        p.trackLast = kTrackPoints - 1;
    }
}

// The big build with slots 0..100 holding aircraft with full tracks: what the table itself
// adds to the resident memory, and what the whole station does.
void BM_BigTableResidentWith101Aircraft(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    for (auto _ : state) {
        Station small(256, folder);
        small.clock.set(makeDayTime(2026, 5, 4, 10, 0, 0));
        const double beforeTable = residentBytes();
        auto table = std::make_unique<PlaneTable>(
            PlaneTableParts{small.clock, small.options, small.selection, small.outlets,
                            small.airframes},
            kBigCapacity);
        fillWithTracks(*table, 101);
        const double afterTable = residentBytes();

        const double beforeStation = residentBytes();
        auto station = std::make_unique<Station>(kBigCapacity, folder);
        station->clock.set(makeDayTime(2026, 5, 4, 10, 0, 0));
        fillWithTracks(station->planes, 101);
        const double afterStation = residentBytes();

        benchmark::DoNotOptimize(table->maxSlot() + station->planes.maxSlot());
        state.counters["table_resident_MB"] = (afterTable - beforeTable) / 1e6;
        state.counters["station_resident_MB"] = (afterStation - beforeStation) / 1e6;
    }
}
BENCHMARK(BM_BigTableResidentWith101Aircraft)->Iterations(1)->Unit(benchmark::kMillisecond);

// The big build with 16,000 aircraft of eight track points each, as in the first minute of
// a crowded sky: the track memory of short tracks.
void BM_BigStationResidentWith16000ShortTracks(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        auto station = std::make_unique<Station>(kBigCapacity, dir.path().toStdString() + "/");
        station->clock.set(makeDayTime(2026, 5, 4, 10, 0, 0));
        const double before = residentBytes();
        for (int i = 0; i < 16000; ++i) {
            const int slot = station->planes.NewPlane(0x3C0000 + uint32_t(i));
            for (int k = 0; k < 8; ++k)
                station->tracks.AppendTrackPoint(slot, 50 + k * 0.01, 8, 30000,
                                                 station->clock.now());
        }
        state.counters["tracks_resident_MB"] = (residentBytes() - before) / 1e6;
        state.counters["track_blocks"] = station->planes.trackBlocksInUse();
    }
}
BENCHMARK(BM_BigStationResidentWith16000ShortTracks)->Iterations(1)->Unit(benchmark::kMillisecond);

// FindPlane as the decoder calls it for every frame: mostly aircraft in the table, some
// addresses recovered from damaged frames that are not.
void BM_FindPlane(benchmark::State& state) {
    QTemporaryDir dir;
    Station station(kBigCapacity, dir.path().toStdString() + "/");
    station.clock.set(makeDayTime(2026, 5, 4, 10, 0, 0));
    const int aircraft = int(state.range(0));
    for (int i = 0; i < aircraft; ++i) station.planes.NewPlane(0x3C0000 + uint32_t(i) * 37);
    uint32_t frame = 0;
    for (auto _ : state) {
        const uint32_t address = (frame & 7) == 7 ? 0x710000 + (frame & 0xFFFF)
                                                  : 0x3C0000 + (frame % uint32_t(aircraft)) * 37;
        benchmark::DoNotOptimize(station.planes.FindPlane(address));
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindPlane)->Arg(100)->Arg(2000);

// AA2Land for every accepted frame, with 200 blocks loaded.
void BM_AA2Land(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    std::string blocks;
    for (int i = 0; i < 200; ++i) {
        // Blocks of 12 leading bits, spread over the address space.
        std::string bits;
        for (int b = 11; b >= 0; --b) bits += ((i * 20 + 3) >> b & 1) ? '1' : '0';
        blocks +=
            "Country number " + std::to_string(i) + " \t" + bits + std::string(12, '-') + "\r\n";
    }
    std::filesystem::create_directories(folder + "extra");
    std::FILE* f = std::fopen((folder + "extra/state_icao24.txt").c_str(), "wb");
    std::fwrite(blocks.data(), 1, blocks.size(), f);
    std::fclose(f);
    Station station(256, folder);
    station.airframes.Loadicao24();
    uint32_t address = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(station.airframes.AA2Land(address));
        address = (address + 0x1F3D5) & 0xFFFFFF;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AA2Land);

}  // namespace
