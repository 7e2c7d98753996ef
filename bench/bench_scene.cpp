// The map scene at a 633 x 663 surface centred on 51 N 6 E, zoom scale 100:
// - BM_StaticLayer: a full rebuild of the static layer with a detailed outline of 2,000,000
//   points (random-walk borders in a region around the view, or all on screen), the grid,
//   range rings, crosshair and receiver. The projection pass is not timed (bench_projection).
// - BM_AircraftLayer: a redraw from the cache with 1,000 aircraft of 512 track points each,
//   coloured by altitude, aircraft symbols and two-line labels, predictions shown.
//   /0 "Live": before each redraw 800 aircraft gained a position (untimed), as in a live
//   cycle with a redraw every 51 cycles; /1 "AllTracks": every track drawn anew at each redraw,
//   as after a change of the view (the static layer itself not redrawn).
// - BM_LiveCycle: main cycles of the whole station replaying a recording of 1,000 aircraft at
//   its own pace (10,000 frames/s: 160 frames a cycle) after a minute of warm-up, with the
//   map scene drawing (/1) and without it (/0): the time of each cycle, its 95th percentile
//   and its longest. Run by bench/scene_cycle.sh, which makes the recording:
//     AEROTRACE_BENCH_RECORDING=FILE bench_scene --benchmark_filter=LiveCycle
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "intake/Replay.h"
#include "map/MapScene.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr std::size_t kOutlinePoints = 2'000'000;

struct Region {
    const char* name;
    double south, north, west, east;  // degrees
};
const Region kRegions[] = {
    {"Europe", 34, 72, -25, 45},         // a region map around the view
    {"AllOnScreen", 48.5, 53.5, 1, 11},  // every point on the picture: the worst case
};

void fillOutline(PointList& outline, const Region& r) {
    std::mt19937_64 random(1090);
    std::uniform_real_distribution<double> lat(r.south, r.north), lon(r.west, r.east);
    std::normal_distribution<double> step(0, 0.01);
    outline.clear();
    while (outline.size() < kOutlinePoints) {
        outline.push(MapPoint());  // break marker
        double la = lat(random), lo = lon(random);
        for (int i = 0; i < 500 && outline.size() < kOutlinePoints; ++i) {
            la = std::clamp(la + step(random), r.south, r.north);
            lo = std::clamp(lo + step(random), r.west, r.east);
            MapPoint p;
            p.latitude = la * kDeg;
            p.longitude = lo * kDeg;
            sincos(p);
            outline.push(p);
        }
    }
}

struct SceneStation {
    QTemporaryDir dir;
    Station station{16384, dir.path().toStdString() + "/"};
    MapScene scene{station};
    MapOutlet* noScene = station.outlets.map;
    SceneStation() {
        station.outlets.map = &scene;
        station.view.surfaceWidth = 633;
        station.view.surfaceHeight = 663;
        station.view.setCenter(51 * kDeg, 6 * kDeg);
        station.view.NewReceiverPosition(51 * kDeg, 6 * kDeg);
        station.clock.set(46000.5);
    }
};

void BM_StaticLayer(benchmark::State& state) {
    const Region& region = kRegions[state.range(0)];
    SceneStation s;
    s.station.view.options.rangeRings = true;
    fillOutline(s.station.maps.DetailedOutline, region);
    s.station.view.repaintPPI(true, true);  // projects once
    for (auto _ : state) s.scene.zeichne(true);
    std::size_t visible = 0;
    for (const MapPoint& p : s.station.maps.DetailedOutline.points()) visible += p.visible;
    state.SetLabel(region.name);
    state.counters["outline_visible"] = double(visible);
}
BENCHMARK(BM_StaticLayer)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_AircraftLayer(benchmark::State& state) {
    SceneStation s;
    Station& station = s.station;
    std::mt19937_64 random(1090);
    std::uniform_real_distribution<double> lat(49.2, 52.8), lon(3.2, 8.8), heading(0, 360);
    std::uniform_int_distribution<int> altitude(0, 41000);
    std::normal_distribution<double> step(0, 0.004);
    for (int a = 0; a < 1000; ++a) {
        const int slot = station.planes.NewPlane(0x400000 + a);
        PlaneRecord& plane = station.planes[slot];
        double la = lat(random), lo = lon(random);
        const double h = heading(random) * kDeg;
        int32_t alt = altitude(random);
        for (int i = 0; i < kTrackPoints; ++i) {
            la += 0.002 * std::cos(h) + step(random);
            lo += 0.003 * std::sin(h) + step(random);
            alt = std::clamp(alt + int(step(random) * 20000), 0, 45000);
            station.tracks.AppendTrackPoint(slot, la, lo, alt, station.clock.now());
        }
        plane.latitude = la;
        plane.longitude = lo;
        plane.altitude = alt;
        plane.heading = h;
        plane.speed = 420;
        plane.verticalRate = 640;
        plane.lastPositionTime = station.clock.now();
        plane.symbolClass = a % 4;
    }
    station.view.repaintPPI(true, true);
    const bool allTracks = state.range(0) == 1;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (allTracks) {
            s.scene.invalidateTracks();
        } else {
            for (int n = 0; n < 800; ++n, next = (next + 1) % 1000) {
                const PlaneRecord& plane = station.planes[next];
                const MapPoint& last = plane.track[plane.trackLast];
                station.tracks.AppendTrackPoint(next, last.latitude / kDeg + 0.002,
                                                last.longitude / kDeg + 0.003, plane.altitude,
                                                station.clock.now());
            }
        }
        state.ResumeTiming();
        station.view.repaintPPI(false, false);
    }
    state.SetLabel(allTracks ? "AllTracks" : "Live");
    state.counters["static_rebuilds"] = s.scene.staticRebuilds();
    state.counters["track_rebuilds"] = s.scene.trackRebuilds();
}
BENCHMARK(BM_AircraftLayer)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_LiveCycle(benchmark::State& state) {
    const char* path = std::getenv("AEROTRACE_BENCH_RECORDING");
    if (!path) {
        state.SkipWithError("set AEROTRACE_BENCH_RECORDING (bench/scene_cycle.sh)");
        return;
    }
    const bool withMap = state.range(0) == 1;
    SceneStation s;
    Station& station = s.station;
    if (!withMap) station.outlets.map = s.noScene;
    station.memo1.setKeepLines(false);
    station.memo2.setKeepLines(false);
    Replay replay(station);
    station.cycle.serialSource = &replay;
    if (!replay.open(path, 1.0, false)) {
        state.SkipWithError("cannot read the recording");
        return;
    }
    station.cycle.reset();
    for (int i = 0; i < 3750 && !replay.finished(); ++i) station.cycle.Timer1Timer();
    std::vector<double> cycleMs;
    cycleMs.reserve(4000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        station.cycle.Timer1Timer();
        cycleMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(cycleMs.begin(), cycleMs.end());
    int used = 0;
    for (int slot = 0; slot <= station.planes.maxSlot(); ++slot) used += station.planes[slot].used;
    state.SetLabel(withMap ? "with the map" : "without the map");
    state.counters["p95_ms"] = cycleMs[cycleMs.size() * 95 / 100];
    state.counters["max_ms"] = cycleMs.back();
    state.counters["aircraft"] = used;
    state.counters["map_drawings"] = s.scene.staticRebuilds() + 0.0;
}
BENCHMARK(BM_LiveCycle)->DenseRange(0, 1)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Text needs fonts, and fonts need a GUI application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
