// The projection pass at zoom scale 100 over a detailed outline of 2,000,000 points plus the
// latitude/longitude grid (131,766 points at this scale), centred on 51 N 6 E.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <random>

#include "map/PointList.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr std::size_t kOutlinePoints = 2'000'000;

struct Region {
    const char* name;
    double south, north, west, east;  // degrees
};

// Border-like polylines: random walks of small steps inside the region, 500 points each,
// separated by break markers, as the region map files hold them.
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

const Region kRegions[] = {
    {"Europe", 34, 72, -25, 45},         // a region map around the view
    {"World", -85, 85, -180, 180},       // outlines all over the globe
    {"AllOnScreen", 47.5, 54.5, 0, 12},  // every point near the centre: the worst case
};

void BM_ProjectionPass(benchmark::State& state) {
    const Region& region = kRegions[state.range(0)];
    QTemporaryDir dir;
    Station station(256, dir.path().toStdString() + "/");
    PointList outline(kOutlinePoints + 1);
    fillOutline(outline, region);
    station.view.addProjectionLayer(
        ProjectionLayer::States, [&outline](const Projection& p) { p.project(outline.points()); });
    station.view.setCenter(51 * kDeg, 6 * kDeg);
    station.view.ZoomScale = 100;

    std::size_t visible = 0;
    for (auto _ : state) {
        station.view.move();
        benchmark::DoNotOptimize(outline[outline.size() / 2].x);
    }
    for (const MapPoint& p : outline.points()) visible += p.visible;
    state.SetLabel(region.name);
    state.counters["outline_visible"] = double(visible);
    state.counters["grid_points"] = double(station.view.GridPoints.size());
}
BENCHMARK(BM_ProjectionPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
