// The table duty's refresh of the aircraft list and the big table with every slot of the big
// build in use, both shown in their windows on the offscreen platform: ordered by slot
// number (the start), by altitude and by country text. "Refresh" is what the duty itself
// does (ageing, copying, ordering, telling the views); "WithPaint" adds the views' repaint of
// their visible rows, which Qt runs after the duty.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "station/Station.h"
#include "ui/AircraftTableModel.h"
#include "ui/MainWindow.h"
#include "ui/TableForm.h"

using namespace aerotrace;

namespace {

constexpr int kSlots = 16384;

struct Tables {
    Tables() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ui_tables";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
        station = std::make_unique<Station>(kSlots, dir.path().toStdString() + "/");
        station->clock.set(makeDayTime(2026, 5, 1, 12));
        for (int i = 0; i < kSlots; ++i) {
            const int slot = station->planes.NewPlane(0x400000u + uint32_t(i) * 7u);
            PlaneRecord& p = station->planes[slot];
            p.altitude = (i * 7919) % 45000;
            p.latitude = 45 + (i % 1000) * 0.01;
            p.longitude = 5 + (i % 700) * 0.01;
            p.speed = 200 + i % 300;
            p.heading = (i % 360) * 0.0174533;
            p.ident = "TEST" + std::to_string(i % 10000);
        }
        window = std::make_unique<MainWindow>(*station, QStringLiteral("  (big)"));
        station->outlets.aircraftList = &window->aircraftTables();
        window->show();
        window->bigTable().ShowBigTable();
        QCoreApplication::processEvents();
    }
    ~Tables() { station->outlets.aircraftList = Outlets().aircraftList; }

    // What the table duty does for both grids.
    void refresh() {
        station->cycle.activePlanes = station->cycle.make_Table();
        AircraftListOutlet& list = *station->outlets.aircraftList;
        if (list.bigTableVisible()) list.FillBigTable();
    }

    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    std::unique_ptr<Station> station;
    std::unique_ptr<MainWindow> window;
};

Tables& tables() {
    static Tables t;
    return t;
}

void orderBy(int column) {
    tables().station->selection.sortColumn = column;
    tables().station->selection.sortAscending = false;
}

void BM_Refresh(benchmark::State& state) {
    Tables& t = tables();
    orderBy(int(state.range(0)));
    for (auto _ : state) t.refresh();
    state.counters["rows"] = t.window->bigTable().model().rowCount();
}
// 0 "Nr.", 4 "Alt" (the big table's "Nation"), 2 "Regist." (country text in both).
BENCHMARK(BM_Refresh)->Arg(0)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RefreshWithPaint(benchmark::State& state) {
    Tables& t = tables();
    orderBy(int(state.range(0)));
    for (auto _ : state) {
        t.refresh();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshWithPaint)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
