// Main cycles of a thousand aircraft through the whole station: cutting, decoding, tracks,
// and the lines of both servers to one client each; 40, 160 (10,000 frames/s) or 640
// frames a cycle. Back to back ("Hot") and with the live program's 16 ms pause between
// cycles ("Paused"): the difference is what a cycle pays for finding its code and data no
// longer cached after the processor sat idle. Run by bench/cycle.sh, which makes the
// recording:
//   AEROTRACE_BENCH_RECORDING=FILE bench_station_cycle
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "station/Station.h"

using namespace aerotrace;

namespace {

std::vector<std::string> recordingChunks(int framesPerCycle) {
    std::vector<std::string> chunks;
    const char* path = std::getenv("AEROTRACE_BENCH_RECORDING");
    if (!path) return chunks;
    std::ifstream in(path);
    std::string line, chunk;
    int frames = 0;
    while (std::getline(in, line)) {
        const auto star = line.find('*');
        if (star == std::string::npos) continue;
        chunk += line.substr(star);
        chunk += "\r\n";
        if (++frames == framesPerCycle) {
            chunks.push_back(std::move(chunk));
            chunk.clear();
            frames = 0;
        }
    }
    return chunks;
}

struct CycleBench {
    QTemporaryDir dir;
    std::unique_ptr<Station> station;
    QTcpSocket decodedClient, rawClient;
    std::vector<std::string> chunks;
    std::size_t next = 0;

    explicit CycleBench(int framesPerCycle) {
        static int argc = 1;
        static char name[] = "bench_station_cycle";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        station = std::make_unique<Station>(16384, dir.path().toStdString() + "/");
        station->memo1.setKeepLines(false);
        station->memo2.setKeepLines(false);
        constexpr double kDegree = 3.14159265358979323846 / 180.0;
        station->view.NewReceiverPosition(51.0 * kDegree, 6.0 * kDegree);
        station->options.localRawOnly = false;  // the RAW-data server passes these frames on
        station->network.serverPort = 0;
        station->network.rawServerPort = 0;
        station->decodedServer.ServerStartStop();
        station->rawServer.RAWServerStartStop();
        decodedClient.connectToHost(QHostAddress::LocalHost,
                                    quint16(station->decodedServer.sockets().port()));
        rawClient.connectToHost(QHostAddress::LocalHost,
                                quint16(station->rawServer.sockets().port()));
        while (station->decodedServer.sockets().clientCount() < 1 ||
               station->rawServer.sockets().clientCount() < 1)
            QCoreApplication::processEvents();
        chunks = recordingChunks(framesPerCycle);
    }
    // Microseconds spent in each step of the cycle, summed over the measured cycles.
    struct StepTimes {
        double intake = 0, decode = 0, decodedFlush = 0, rawFlush = 0;
        long cycles = 0;
    } times;

    void cycle() {
        using Clock = std::chrono::steady_clock;
        const auto since = [](Clock::time_point from) {
            return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
        };
        const ClockHold hold(station->clock);
        Intake& intake = station->intake;
        auto at = Clock::now();
        intake.netChunkArrived(chunks[next++ % chunks.size()]);
        while (intake.WorkoffNet() == CutResult::RingFull) station->decoder.Decode();
        times.intake += since(at);
        at = Clock::now();
        station->decoder.Decode();
        times.decode += since(at);
        at = Clock::now();
        station->decodedServer.sockets().flush();
        times.decodedFlush += since(at);
        at = Clock::now();
        station->rawServer.sockets().flush();
        times.rawFlush += since(at);
        ++times.cycles;
    }
    void drainClients() {
        QCoreApplication::processEvents();
        decodedClient.readAll();
        rawClient.readAll();
    }
};

void run(benchmark::State& state, bool paused) {
    const int framesPerCycle = int(state.range(0));
    CycleBench bench(framesPerCycle);
    if (bench.chunks.empty()) {
        state.SkipWithError("set AEROTRACE_BENCH_RECORDING to a recording of aerotrace-sim");
        return;
    }
    // A minute of traffic first: every aircraft known, tracks under way.
    for (int i = 0; i < 600'000 / framesPerCycle; ++i) {
        bench.cycle();
        if (i % 16 == 0) bench.drainClients();
    }
    bench.times = {};
    for (auto _ : state) {
        bench.cycle();
        state.PauseTiming();
        bench.drainClients();
        if (paused) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
    }
    // Where the time goes: the first send of a cycle also wakes the network code.
    const double cycles = double(std::max(1L, bench.times.cycles));
    state.counters["intake_us"] = bench.times.intake / cycles;
    state.counters["decode_us"] = bench.times.decode / cycles;
    state.counters["decoded_send_us"] = bench.times.decodedFlush / cycles;
    state.counters["raw_send_us"] = bench.times.rawFlush / cycles;
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()) * framesPerCycle,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_CycleHot(benchmark::State& state) {
    run(state, false);
}
void BM_CyclePaused(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_CycleHot)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->ArgName("frames")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK(BM_CyclePaused)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->ArgName("frames")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
