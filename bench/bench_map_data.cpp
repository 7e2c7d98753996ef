// The shipped map and aircraft data: loading it all as the start-up does (world outline,
// airports with the airport position index, runways, aircraft database, address blocks,
// towns), loading every region folder, and projecting the loaded world outline and one loaded
// region (Europe West) at three zoom levels about 51 N 6 E.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "map/StartupData.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

std::string dataFolder() {
    return std::string(AEROTRACE_SOURCE_DIR) + "/data/";
}

void BM_StartUpData(benchmark::State& state) {
    Station station(256, dataFolder());
    station.memo1.setKeepLines(false);
    for (auto _ : state) {
        loadDataFiles(station);
        loadDataFilesAfterSettings(station);
    }
    state.counters["airports"] = double(station.maps.airports.size());
    state.counters["aircraft"] = double(station.airframes.count());
    state.counters["towns"] = double(station.maps.towns.size());
}
BENCHMARK(BM_StartUpData)->Unit(benchmark::kMillisecond);

void BM_AllRegions(benchmark::State& state) {
    Station station(256, dataFolder());
    station.memo1.setKeepLines(false);
    std::size_t points = 0;
    for (auto _ : state) {
        station.mapFiles.removeallMaps1Click();
        for (std::size_t i = 0; i < station.maps.regions.size(); ++i)
            station.mapFiles.loadRegion(i);
        points = station.maps.DetailedOutline.size();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_AllRegions)->Unit(benchmark::kMillisecond);

// Zoom levels 16 (the whole globe), 56 (the start-up zoom) and 110 (closest).
void projectAt(benchmark::State& state, PointList& points) {
    const double zoomScale = std::pow(double(state.range(0)), 1.1);
    const Projection projection = Projection::make(51 * kDeg, 6 * kDeg, zoomScale, 1);
    for (auto _ : state) {
        projection.project(points.points());
        benchmark::ClobberMemory();
    }
    std::size_t visible = 0;
    for (const MapPoint& p : points.points()) visible += p.visible;
    state.counters["points"] = double(points.size());
    state.counters["visible"] = double(visible);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}

void BM_ProjectWorld(benchmark::State& state) {
    static Station station(256, dataFolder());
    station.memo1.setKeepLines(false);
    if (station.maps.WorldOutline.empty()) station.mapFiles.loadWorldOutline();
    projectAt(state, station.maps.WorldOutline);
}
BENCHMARK(BM_ProjectWorld)->Arg(16)->Arg(56)->Arg(110)->Unit(benchmark::kMicrosecond);

void BM_ProjectEuropeWest(benchmark::State& state) {
    static Station station(256, dataFolder());
    station.memo1.setKeepLines(false);
    if (station.maps.DetailedOutline.empty())
        station.mapFiles.LoadAllMaps(station.programFolder + "maps/europe/west");
    projectAt(state, station.maps.DetailedOutline);
}
BENCHMARK(BM_ProjectEuropeWest)->Arg(16)->Arg(56)->Arg(110)->Unit(benchmark::kMicrosecond);

}  // namespace
