// Frame -> line latency and CPU per frame of a headless station at a paced frame rate, side by
// side with dump1090-mutability on the same feed. Run by bench/latency.sh.
//
// Frames of the simulator's recording go, at an even pace, into the station (its serial
// decoder port, a pseudo-terminal, as a Beast in the text form; or its RAW-data client) and
// into dump1090's raw input. Every n-th frame is a marker: an identification squitter whose
// callsign carries its number, so its "MSG,1" line on either program's SBS port says when
// its frame was sent. The RAW-data server passes every frame on in order, so its k-th line
// belongs to the k-th frame. CPU is utime + stime from /proc/<pid>/stat over the measured
// time, after a warm-up.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "station_probe.h"

using namespace aerotrace::bench;

namespace {

struct LatencySeries {
    std::vector<double> ms;
    void print(const char* what) const {
        if (ms.empty()) {
            std::printf("  %-34s no lines\n", what);
            return;
        }
        std::printf("  %-34s n=%-7zu p50 %6.2f  p95 %6.2f  p99 %6.2f  max %7.2f ms\n", what,
                    ms.size(), percentile(ms, 50), percentile(ms, 95), percentile(ms, 99),
                    percentile(ms, 100));
    }
};

// The marker number in a "MSG,1" line's callsign (field 11, "L" + 7 digits), or -1.
long markerOf(std::string_view line) {
    if (!line.starts_with("MSG,1,")) return -1;
    std::size_t at = 0;
    for (int comma = 0; comma < 10; ++comma) {
        at = line.find(',', at);
        if (at == std::string_view::npos) return -1;
        ++at;
    }
    if (line.size() < at + 8 || line[at] != 'L') return -1;
    return std::strtol(std::string(line.substr(at + 1, 7)).c_str(), nullptr, 10);
}

int usage() {
    std::fprintf(stderr,
                 "usage: latency --aerotrace PROGRAM --recording FILE [--dump1090 PROGRAM]\n"
                 "               [--feed serial|network] [--rate FRAMES_PER_S] [--seconds S]\n"
                 "               [--warmup S] [--marker-every N] [--tick-ms MS] [--window 0|1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Args args(argc, argv);
    const QString aerotrace = QString::fromStdString(args.text("--aerotrace"));
    const QString dump1090 = QString::fromStdString(args.text("--dump1090"));
    const std::string feedKind = args.text("--feed", "serial");
    const double rate = args.number("--rate", 10000);
    const double seconds = args.number("--seconds", 30);
    const double warmup = args.number("--warmup", 3);
    const long markerEvery = std::max(2L, long(args.number("--marker-every", 20)));
    // How often the feed writes what is due: 1 ms is an even stream; a peer that flushes in
    // bursts (dump1090 every 500 bytes or 1 s) writes less often.
    const int tickMs = std::max(1, int(args.number("--tick-ms", 1)));
    if (aerotrace.isEmpty() || args.text("--recording").empty()) return usage();

    const std::vector<std::string> traffic = readRecordingFrames(args.text("--recording"));
    if (traffic.empty()) {
        std::fprintf(stderr, "latency: no frames in %s\n", args.text("--recording").c_str());
        return 1;
    }
    // The station's servers listen on their default ports.
    for (int port : {30003, 7777})
        if (!portFree(port)) {
            std::fprintf(stderr, "latency: port %d is in use; the station needs it\n", port);
            return 1;
        }

    std::unique_ptr<FeedOutput> feed;
    std::string error;
    QTemporaryDir home;
    // With "--window 1" the station shows its main window (a display is needed). It then
    // finds the data the build ships beside the program (a missing file would stop it at a
    // message box), and its info lines go to the window, not to standard error.
    const bool window = args.number("--window", 0) != 0;
    QStringList stationArgs = {"--home", home.path(), "/S", "/R"};
    if (window) {
        const QString built = QFileInfo(aerotrace).absolutePath();
        for (const char* folder : {"extra", "maps", "ssb1"})
            QFile::link(built + "/" + folder, home.path() + "/" + folder);
    } else {
        stationArgs.prepend("--headless");
    }
    if (feedKind == "network") {
        auto tcp = std::make_unique<TcpFeed>();
        if (!tcp->open(error)) return std::fprintf(stderr, "latency: %s\n", error.c_str()), 1;
        stationArgs << "--connect" << QStringLiteral("127.0.0.1:%1").arg(tcp->port);
        feed = std::move(tcp);
    } else {
        auto pty = std::make_unique<PtyFeed>();
        if (!pty->open(error)) return std::fprintf(stderr, "latency: %s\n", error.c_str()), 1;
        stationArgs << "--serial" << QString::fromStdString(pty->slavePath) << "--decoder"
                    << "beast"
                    << "--baud"
                    << "3000000"
                    << "/A";
        feed = std::move(pty);
    }

    Child station, peer;
    if (!station.start(aerotrace, stationArgs)) {
        std::fprintf(stderr, "latency: the station did not start\n");
        return 1;
    }
    const int peerIn = freePort(), peerSbs = freePort();
    QTcpSocket peerInput;
    if (!dump1090.isEmpty()) {
        if (!startDump1090(peer, dump1090, peerIn, freePort(), peerSbs, freePort(), freePort())) {
            std::fprintf(stderr, "latency: dump1090 did not start\n");
            return 1;
        }
    }
    // The servers take a moment to listen; connect once they do.
    std::unique_ptr<LineClient> decoded, raw, peerLines;
    waitFor(
        [&] {
            if (!decoded || decoded->closed || !decoded->connected())
                decoded = std::make_unique<LineClient>(30003);
            if (!raw || raw->closed || !raw->connected()) raw = std::make_unique<LineClient>(7777);
            runEventsFor(100);
            return decoded->connected() && raw->connected();
        },
        15000);
    if (!dump1090.isEmpty()) {
        waitFor(
            [&] {
                if (!peerLines || !peerLines->connected())
                    peerLines = std::make_unique<LineClient>(peerSbs);
                if (peerInput.state() == QAbstractSocket::UnconnectedState)
                    peerInput.connectToHost(QHostAddress::LocalHost, quint16(peerIn));
                runEventsFor(100);
                return peerLines->connected() &&
                       peerInput.state() == QAbstractSocket::ConnectedState;
            },
            15000);
    }
    const bool linked = waitFor(
        [&] {
            return feed->ready() && (feedKind == "network" || window || station.count("BEAST") > 0);
        },
        15000);
    if (!decoded->connected() || !raw->connected() || !linked) {
        std::fprintf(stderr, "latency: could not connect to the station\n%s", station.err.c_str());
        return 1;
    }
    runEventsFor(500);

    // Send times of every frame (for the RAW-data lines) and of every marker.
    const std::size_t total = std::size_t(rate * (warmup + seconds)) + 16;
    std::vector<double> sentAt(total, 0);
    std::vector<std::string> sentHex;
    sentHex.reserve(total);
    std::vector<double> markerSentAt(total / std::size_t(markerEvery) + 2, 0);
    const double start = nowSeconds();
    const double measureFrom = start + warmup, measureTo = measureFrom + seconds;

    LatencySeries decodedLatency, rawLatency, peerLatency;
    int64_t rawLinesSeen = 0, rawMismatches = 0;
    decoded->onLine = [&](std::string_view line, double at) {
        const long m = markerOf(line);
        if (m < 0 || std::size_t(m) >= markerSentAt.size()) return;
        const double t = markerSentAt[std::size_t(m)];
        if (t >= measureFrom && t < measureTo) decodedLatency.ms.push_back((at - t) * 1000);
    };
    if (peerLines)
        peerLines->onLine = [&](std::string_view line, double at) {
            const long m = markerOf(line);
            if (m < 0 || std::size_t(m) >= markerSentAt.size()) return;
            const double t = markerSentAt[std::size_t(m)];
            if (t >= measureFrom && t < measureTo) peerLatency.ms.push_back((at - t) * 1000);
        };
    raw->onLine = [&](std::string_view line, double at) {
        if (line.empty()) return;  // the line end is LF CR CR LF
        const std::size_t k = std::size_t(rawLinesSeen++);
        if (k >= sentHex.size()) return;
        if (line.size() < 2 || line.substr(1, line.size() - 2) != sentHex[k]) ++rawMismatches;
        const double t = sentAt[k];
        if (t >= measureFrom && t < measureTo) rawLatency.ms.push_back((at - t) * 1000);
    };

    std::size_t sent = 0, nextTraffic = 0;
    long markers = 0;
    std::string toStation, toPeer;
    // The station's figures, and dump1090's after them when it runs.
    enum : std::size_t { kStation, kPeer };
    std::vector<qint64> measured = {station.pid()};
    if (!dump1090.isEmpty()) measured.push_back(peer.pid());
    UsageSpan usage(measured);
    bool measuring = false;
    std::size_t sentBeforeMeasure = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const double now = nowSeconds();
        if (!measuring && now >= measureFrom) {
            measuring = true;
            sentBeforeMeasure = sent;
            usage.begin();
        }
        const std::size_t due = std::min(total, std::size_t((now - start) * rate));
        toStation.clear();
        toPeer.clear();
        while (sent < due) {
            std::string hex;
            if (sent % std::size_t(markerEvery) == 0) {
                char callsign[16];
                std::snprintf(callsign, sizeof callsign, "L%07ld", markers);
                markerSentAt[std::size_t(markers)] = now;
                hex = markerFrame(0xA0F000 + uint32_t(markers % 8), callsign);
                ++markers;
            } else {
                hex = traffic[nextTraffic++ % traffic.size()];
            }
            sentAt[sent] = now;
            toStation += '*' + hex + ";\r\n";
            toPeer += '*' + hex + ";\n";
            sentHex.push_back(std::move(hex));
            ++sent;
        }
        if (!toStation.empty()) feed->write(toStation);
        if (!toPeer.empty() && peerInput.state() == QAbstractSocket::ConnectedState) {
            peerInput.write(toPeer.data(), qint64(toPeer.size()));
            peerInput.flush();
        }
    });
    pace.start(tickMs);
    waitFor([&] { return nowSeconds() >= measureTo; }, int((warmup + seconds + 60) * 1000));
    pace.stop();
    usage.end();
    const std::size_t measuredFrames = sent - sentBeforeMeasure;
    runEventsFor(1500);  // the last lines

    std::printf(
        "Frame -> line latency and CPU per frame, %s feed, %.0f frames/s paced "
        "(written every %d ms), %.0f s measured after %.0f s warm-up\n",
        feedKind == "network" ? "RAW-data client (TCP)" : "serial port (pty, Beast text)", rate,
        tickMs, seconds, warmup);
    std::printf("  frames sent: %zu in the measured time (%zu in all), every %ld-th a marker\n",
                measuredFrames, sent, markerEvery);
    decodedLatency.print("aerotrace decoded-data line");
    rawLatency.print("aerotrace RAW-data line");
    if (rawMismatches)
        std::printf("  RAW-data lines out of step: %lld\n", (long long)rawMismatches);
    if (!dump1090.isEmpty()) peerLatency.print("dump1090 SBS line");

    const double stationCpu = usage.cpuSeconds(kStation);
    std::printf("  aerotrace CPU: %.2f s = %.2f us/frame, %.1f %% of one core; RSS %ld kB\n",
                stationCpu, stationCpu / double(measuredFrames) * 1e6, stationCpu / seconds * 100,
                usage.rssKb(kStation));
    bool cpuGoal = true;
    if (!dump1090.isEmpty()) {
        const double peerCpu = usage.cpuSeconds(kPeer);
        std::printf("  dump1090 CPU:  %.2f s = %.2f us/frame, %.1f %% of one core; RSS %ld kB\n",
                    peerCpu, peerCpu / double(measuredFrames) * 1e6, peerCpu / seconds * 100,
                    usage.rssKb(kPeer));
        const double ratio = peerCpu > 0 ? stationCpu / peerCpu : NAN;
        cpuGoal = ratio <= 0.25;
        std::printf("  aerotrace / dump1090 CPU per frame: %.3f (goal <= 0.25: %s)\n", ratio,
                    cpuGoal ? "met" : "NOT met");
    }
    const double p95 = percentile(decodedLatency.ms, 95);
    const double rawP95 = rawLatency.ms.empty() ? 0 : percentile(rawLatency.ms, 95);
    const bool latencyGoal = !decodedLatency.ms.empty() && p95 <= 16 && rawP95 <= 16;
    std::printf("  latency goal p95 <= 16 ms: %s\n", latencyGoal ? "met" : "NOT met");
    const int lost = station.count("lost connection") + station.count("overflow");
    if (lost) std::printf("  station reported trouble:\n%s", station.err.c_str());

    station.stop();
    peer.stop();
    return latencyGoal && cpuGoal ? 0 : 3;
}
