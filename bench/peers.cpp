// The station and dump1090-mutability side by side on the same feed: CPU at rest, CPU per
// frame and resident memory under a paced load. Run by bench/peers.sh.
//
// 1. At rest: the headless station's RAW-data client is connected to a station that sends
//    nothing, and dump1090's raw input to a connection that sends nothing; one client on
//    the station's decoded-data server and one on dump1090's SBS port. CPU over the time.
//    Then the station once more, on a silent decoder port (a pseudo-terminal) instead.
// 2. Load: the simulator's recording at an even pace into both; CPU per frame, and the
//    resident memory at the end (with as many aircraft as the recording holds).
// 3. With --window: the station with its main window (on the display Qt is given) at rest
//    the same way, on each of the two feeds.
// CPU is utime + stime from /proc/<pid>/stat, memory VmRSS from /proc/<pid>/status.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "station_probe.h"

using namespace aerotrace::bench;

namespace {

struct Figures {
    double idleMsPerSecond = NAN;
    long idleRssKb = 0;
    double usPerFrame = NAN;
    long loadRssKb = 0;
};

int usage() {
    std::fprintf(stderr,
                 "usage: peers --aerotrace PROGRAM --recording FILE [--dump1090 PROGRAM]\n"
                 "             [--rate FRAMES_PER_S] [--seconds S] [--idle-seconds S]\n"
                 "             [--window yes|no]\n");
    return 2;
}

// CPU and resident memory of processes over the same `seconds` of a silent feed.
UsageSpan restingUsage(std::vector<qint64> pids, double seconds) {
    UsageSpan usage(std::move(pids));
    usage.begin();
    runEventsFor(int(seconds * 1000));
    usage.end();
    return usage;
}

enum class Feed { Network, Serial };

// A station started on a silent feed, with one client on its decoded-data server: the RAW-data
// client connected to a station that sends nothing, or a decoder port nothing arrives on.
struct RestingStation {
    std::unique_ptr<FeedOutput> feed;
    Child process;
    std::unique_ptr<LineClient> client;
    QTemporaryDir home;

    bool start(const QString& program, bool headless, Feed kind, std::string& error) {
        QStringList source;
        if (kind == Feed::Serial) {
            auto pty = std::make_unique<PtyFeed>();
            if (!pty->open(error)) return false;
            source = {"--serial",  QString::fromStdString(pty->slavePath),
                      "--decoder", "beast",
                      "--baud",    "3000000",
                      "/A"};
            feed = std::move(pty);
        } else {
            auto tcp = std::make_unique<TcpFeed>();
            if (!tcp->open(error)) return false;
            source = {"--connect", QStringLiteral("127.0.0.1:%1").arg(tcp->port)};
            feed = std::move(tcp);
        }
        // With a window, a data file that is missing stops the start with a message box:
        // the files a headless start reports missing are put there empty.
        if (!headless) {
            Child probe;
            probe.start(program, {"--headless", "--home", home.path()});
            runEventsFor(2000);
            probe.stop();
            const std::string mark = "###load error: " + home.path().toStdString() + "/";
            // And those only the window's map and lists load.
            for (const char* name : {"extra/world1.txt", "extra/citys.txt",
                                     "extra/GlobalAirportDatabase_dos.txt", "ssb1/radarsites.txt"})
                probe.err += mark + name + "\n";
            for (std::size_t at = probe.err.find(mark); at != std::string::npos;
                 at = probe.err.find(mark, at + 1)) {
                const std::size_t from = at + mark.size();
                const std::string name = probe.err.substr(from, probe.err.find('\n', from) - from);
                if (name.find("..") != std::string::npos) continue;
                const QString path = home.filePath(QString::fromStdString(name));
                QDir().mkpath(QFileInfo(path).path());
                QFile(path).open(QIODevice::WriteOnly);
            }
        }
        QStringList args = QStringList{"--home", home.path(), "/S", "/R"} + source;
        if (headless) args.prepend("--headless");
        if (!process.start(program, args)) {
            error = "the station did not start";
            return false;
        }
        const bool up = waitFor(
            [&] {
                if (!client || client->closed || !client->connected())
                    client = std::make_unique<LineClient>(30003);
                runEventsFor(100);
                return client->connected() && feed->ready();
            },
            20000);
        if (!up)
            error = std::string(client->connected() ? "" : "no decoded-data server; ") +
                    (feed->ready() ? "" : "no RAW-data client; ") + "station output:\n" +
                    process.err;
        return up;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Args args(argc, argv);
    const QString aerotrace = QString::fromStdString(args.text("--aerotrace"));
    const QString dump1090 = QString::fromStdString(args.text("--dump1090"));
    const double rate = args.number("--rate", 10000);
    const double seconds = args.number("--seconds", 40);
    const double idleSeconds = args.number("--idle-seconds", 20);
    const bool window = args.text("--window", "no") == "yes";
    if (aerotrace.isEmpty() || args.text("--recording").empty()) return usage();
    const std::vector<std::string> traffic = readRecordingFrames(args.text("--recording"));
    if (traffic.empty()) {
        std::fprintf(stderr, "peers: no frames in %s\n", args.text("--recording").c_str());
        return 1;
    }
    for (int port : {30003, 7777})
        if (!portFree(port)) {
            std::fprintf(stderr, "peers: port %d is in use; the station needs it\n", port);
            return 1;
        }

    std::string error;
    RestingStation station;
    if (!station.start(aerotrace, true, Feed::Network, error))
        return std::fprintf(stderr, "peers: %s\n", error.c_str()), 1;
    Child peer;
    QTcpSocket peerInput;
    std::unique_ptr<LineClient> peerLines;
    if (!dump1090.isEmpty()) {
        const int peerIn = freePort(), peerSbs = freePort();
        if (!startDump1090(peer, dump1090, peerIn, freePort(), peerSbs, freePort(), freePort()))
            return std::fprintf(stderr, "peers: dump1090 did not start\n"), 1;
        const bool up = waitFor(
            [&] {
                if (!peerLines || peerLines->closed || !peerLines->connected())
                    peerLines = std::make_unique<LineClient>(peerSbs);
                if (peerInput.state() == QAbstractSocket::UnconnectedState)
                    peerInput.connectToHost(QHostAddress::LocalHost, quint16(peerIn));
                runEventsFor(100);
                return peerLines->connected() &&
                       peerInput.state() == QAbstractSocket::ConnectedState;
            },
            15000);
        if (!up) return std::fprintf(stderr, "peers: could not connect to dump1090\n"), 1;
    }
    // Start-up work (loading the data files, the first duties) is over after a few seconds.
    runEventsFor(3000);

    // The station's figures, and dump1090's after them when it runs.
    enum : std::size_t { kStation, kPeer };
    std::vector<qint64> measured = {station.process.pid()};
    if (!dump1090.isEmpty()) measured.push_back(peer.pid());
    Figures ours, theirs;
    {
        const UsageSpan rest = restingUsage(measured, idleSeconds);
        ours.idleMsPerSecond = rest.cpuMsPerSecond(kStation);
        ours.idleRssKb = rest.rssKb(kStation);
        if (!dump1090.isEmpty()) {
            theirs.idleMsPerSecond = rest.cpuMsPerSecond(kPeer);
            theirs.idleRssKb = rest.rssKb(kPeer);
        }
    }

    // The load: both take the same frames at the same moments.
    UsageSpan load(measured);
    load.begin();
    const double start = nowSeconds();
    std::size_t sent = 0;
    std::string toStation, toPeer;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const std::size_t due = std::size_t((nowSeconds() - start) * rate);
        toStation.clear();
        toPeer.clear();
        for (; sent < due; ++sent) {
            const std::string& hex = traffic[sent % traffic.size()];
            toStation += '*' + hex + ";\r\n";
            toPeer += '*' + hex + ";\n";
        }
        if (!toStation.empty()) station.feed->write(toStation);
        if (!toPeer.empty() && peerInput.state() == QAbstractSocket::ConnectedState) {
            peerInput.write(toPeer.data(), qint64(toPeer.size()));
            peerInput.flush();
        }
    });
    pace.start(1);
    waitFor([&] { return nowSeconds() - start >= seconds; }, int(seconds + 60) * 1000);
    pace.stop();
    load.end();
    ours.usPerFrame = load.cpuSeconds(kStation) / double(sent) * 1e6;
    ours.loadRssKb = load.rssKb(kStation);
    if (!dump1090.isEmpty()) {
        theirs.usPerFrame = load.cpuSeconds(kPeer) / double(sent) * 1e6;
        theirs.loadRssKb = load.rssKb(kPeer);
    }
    const int trouble =
        station.process.count("lost connection") + station.process.count("overflow");
    station.process.stop();
    peer.stop();

    // CPU in ms per second of the station at rest on a feed, with or without its window.
    auto restingAlone = [&](bool headless, Feed kind, long* rssKb) {
        RestingStation resting;
        if (!resting.start(aerotrace, headless, kind, error)) {
            std::fprintf(stderr, "peers: at rest: %s\n", error.c_str());
            return double(NAN);
        }
        runEventsFor(3000);
        const UsageSpan rest = restingUsage({resting.process.pid()}, idleSeconds);
        resting.process.stop();
        if (rssKb) *rssKb = rest.rssKb(kStation);
        return rest.cpuMsPerSecond(kStation);
    };
    const double serialIdle = restingAlone(true, Feed::Serial, nullptr);
    double windowIdle = NAN, windowSerialIdle = NAN;
    long windowRssKb = 0;
    if (window) {
        windowIdle = restingAlone(false, Feed::Network, &windowRssKb);
        windowSerialIdle = restingAlone(false, Feed::Serial, nullptr);
    }

    std::printf(
        "Side by side: %.0f frames/s for %.0f s (%zu frames), at rest for %.0f s, one "
        "client each\n",
        rate, seconds, sent, idleSeconds);
    std::printf("  %-40s %12s %12s\n", "", "aerotrace", dump1090.isEmpty() ? "" : "dump1090");
    auto row = [&](const char* what, double a, double b, const char* format) {
        char left[32], right[32] = "";
        std::snprintf(left, sizeof left, format, a);
        if (!dump1090.isEmpty() && !std::isnan(b)) std::snprintf(right, sizeof right, format, b);
        std::printf("  %-40s %12s %12s\n", what, left, right);
    };
    row("CPU at rest, headless (ms per s)", ours.idleMsPerSecond, theirs.idleMsPerSecond, "%.2f");
    row("  the same on a silent decoder port", serialIdle, NAN, "%.2f");
    if (window) {
        row("CPU at rest, windowed (ms per s)", windowIdle, NAN, "%.2f");
        row("  the same on a silent decoder port", windowSerialIdle, NAN, "%.2f");
    }
    row("CPU per frame under load (us)", ours.usPerFrame, theirs.usPerFrame, "%.2f");
    row("resident memory at rest (MB)", ours.idleRssKb / 1024.0, theirs.idleRssKb / 1024.0, "%.1f");
    row("resident memory after the load (MB)", ours.loadRssKb / 1024.0, theirs.loadRssKb / 1024.0,
        "%.1f");
    if (window) row("resident memory at rest, windowed (MB)", windowRssKb / 1024.0, NAN, "%.1f");
    if (trouble) std::printf("  station reported trouble:\n%s", station.process.err.c_str());
    return trouble ? 3 : 0;
}
