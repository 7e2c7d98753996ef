// A headless station under load: the simulator's traffic at a high frame rate, 10 clients on
// each server, for a minute. Run by bench/load.sh.
//
// network feed: aerotrace-sim serves the traffic live; the station's RAW-data client takes
//   it through a counting relay of this program, which sees every frame the simulator sent.
//   The station prints its decoded lines (--print-decoded), one per decoded frame, which
//   this program counts: every frame relayed must be decoded, but those the decoder turns
//   down by its own rules (an interrogator code not trusted yet, a reply from an aircraft
//   not yet in the table).
// serial feed: the simulator's recording goes at the same pace into the station's decoder
//   port (a pseudo-terminal, a Beast in the text form); the RAW-data server passes on every
//   frame the decoder takes, so its clients count the frames decoded.
// Every client of a server must receive the same bytes, and none may be dropped. CPU and RSS
// of the station come from /proc/<pid>/stat and /proc/<pid>/status, sampled over the run.
#include <QCoreApplication>
#include <QTemporaryDir>

#include "station_probe.h"

using namespace aerotrace::bench;

namespace {

// Counts the text-form frames of a stream that arrives in pieces.
class FrameCounter {
  public:
    void feed(const char* data, std::size_t n, DecoderAcceptance& trial) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '*') {
                inFrame_ = true;
                hex_.clear();
            } else if (inFrame_ && c == ';') {
                inFrame_ = false;
                if (hex_.size() == 14 || hex_.size() == 28) {
                    ++frames;
                    trial.see(hex_);
                }
            } else if (inFrame_) {
                if (hex_.size() < 28)
                    hex_ += c;
                else
                    inFrame_ = false;
            }
        }
    }
    int64_t frames = 0;

  private:
    bool inFrame_ = false;
    std::string hex_;
};

struct Sample {
    double t, cpu;
    long rssKb;
};

int usage() {
    std::fprintf(stderr,
                 "usage: load --aerotrace PROGRAM (--sim PROGRAM | --recording FILE)\n"
                 "            [--feed network|serial] [--rate FRAMES_PER_S] [--seconds S]\n"
                 "            [--warmup S] [--aircraft N] [--clients N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Args args(argc, argv);
    const QString aerotrace = QString::fromStdString(args.text("--aerotrace"));
    const std::string feedKind = args.text("--feed", "network");
    const bool network = feedKind == "network";
    const double rate = args.number("--rate", 20000);
    const double seconds = args.number("--seconds", 60);
    const double warmup = args.number("--warmup", 0);
    const int aircraft = int(args.number("--aircraft", 1000));
    const int clientsPerServer = int(args.number("--clients", 10));
    if (aerotrace.isEmpty() || (network && args.text("--sim").empty()) ||
        (!network && args.text("--recording").empty()))
        return usage();
    for (int port : {30003, 7777})
        if (!portFree(port)) {
            std::fprintf(stderr, "load: port %d is in use; the station needs it\n", port);
            return 1;
        }

    std::vector<std::string> recording;
    if (!network) {
        recording = readRecordingFrames(args.text("--recording"));
        if (recording.empty()) return std::fprintf(stderr, "load: no frames\n"), 1;
    }

    std::string error;
    std::unique_ptr<FeedOutput> feed;
    QTemporaryDir home;
    QStringList stationArgs = {"--headless", "--home", home.path(), "/S", "/R"};
    if (network) {
        auto tcp = std::make_unique<TcpFeed>();
        if (!tcp->open(error)) return std::fprintf(stderr, "load: %s\n", error.c_str()), 1;
        stationArgs << "--connect" << QStringLiteral("127.0.0.1:%1").arg(tcp->port)
                    << "--print-decoded";
        feed = std::move(tcp);
    } else {
        auto pty = std::make_unique<PtyFeed>();
        if (!pty->open(error)) return std::fprintf(stderr, "load: %s\n", error.c_str()), 1;
        stationArgs << "--serial" << QString::fromStdString(pty->slavePath) << "--decoder"
                    << "beast"
                    << "--baud"
                    << "3000000"
                    << "/A";
        feed = std::move(pty);
    }

    Child station, sim;
    if (!station.start(aerotrace, stationArgs, network)) {
        std::fprintf(stderr, "load: the station did not start\n");
        return 1;
    }
    // The decoded lines on the station's standard output, counted as they come.
    int64_t decodedLines = 0;
    QObject::connect(&station.process, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray out = station.process.readAllStandardOutput();
        decodedLines += out.count('\n');
    });

    std::vector<std::unique_ptr<LineClient>> decodedClients, rawClients;
    const bool serversUp = waitFor(
        [&] {
            auto fill = [&](std::vector<std::unique_ptr<LineClient>>& clients, int port) {
                clients.erase(std::remove_if(clients.begin(), clients.end(),
                                             [](const auto& c) { return c->closed; }),
                              clients.end());
                while (int(clients.size()) < clientsPerServer)
                    clients.push_back(std::make_unique<LineClient>(port));
            };
            fill(decodedClients, 30003);
            fill(rawClients, 7777);
            runEventsFor(200);
            for (auto* list : {&decodedClients, &rawClients})
                for (const auto& c : *list)
                    if (!c->connected()) {
                        c->closed = true;
                        return false;
                    }
            return true;
        },
        20000);
    const bool linked =
        waitFor([&] { return feed->ready() && (network || station.count("BEAST") > 0); }, 15000);
    if (!serversUp || !linked) {
        std::fprintf(stderr, "load: could not connect to the station\n%s", station.err.c_str());
        return 1;
    }
    runEventsFor(500);

    // The feed.
    DecoderAcceptance trial;
    FrameCounter relayed;
    QTcpSocket simSocket;
    int64_t fed = 0;
    std::size_t nextFrame = 0;
    QTimer pace;
    const double feedStart = nowSeconds();
    if (network) {
        const int simPort = freePort();
        if (!sim.start(QString::fromStdString(args.text("--sim")),
                       {"--serve", QString::number(simPort), "--rate", QString::number(rate),
                        "--aircraft", QString::number(aircraft), "--seed", "5"})) {
            std::fprintf(stderr, "load: the simulator did not start\n");
            return 1;
        }
        waitFor([&] { return sim.count("serving") > 0; }, 10000);
        QObject::connect(&simSocket, &QTcpSocket::readyRead, [&] {
            const QByteArray data = simSocket.readAll();
            relayed.feed(data.constData(), std::size_t(data.size()), trial);
            feed->write(data.toStdString());
        });
        simSocket.connectToHost(QHostAddress::LocalHost, quint16(simPort));
        if (!waitFor([&] { return simSocket.state() == QAbstractSocket::ConnectedState; }, 10000))
            return std::fprintf(stderr, "load: could not connect to the simulator\n"), 1;
    } else {
        pace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pace, &QTimer::timeout, [&] {
            const int64_t due = int64_t((nowSeconds() - feedStart) * rate);
            std::string chunk;
            while (fed < due) {
                const std::string& hex = recording[nextFrame++ % recording.size()];
                chunk += '*' + hex + ";\r\n";
                trial.see(hex);
                ++fed;
            }
            if (!chunk.empty()) feed->write(chunk);
        });
        pace.start(1);
    }

    // A warm-up, if asked for, lets the tables and the tracks of the aircraft fill before
    // CPU and memory are measured; every frame of it is counted all the same.
    const double feedStarted = nowSeconds();
    waitFor([&] { return nowSeconds() - feedStarted >= warmup; }, int(warmup + 60) * 1000);

    // The run, sampled every 5 s.
    std::vector<Sample> samples;
    const double start = nowSeconds();
    const ProcUsage first = readProc(station.pid());
    samples.push_back({0, first.cpuSeconds, first.rssKb});
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const ProcUsage u = readProc(station.pid());
        samples.push_back({nowSeconds() - start, u.cpuSeconds, u.rssKb});
        if (feed->pending() > 0)
            std::fprintf(stderr, "load: %zu bytes wait to go into the station\n", feed->pending());
    });
    sampler.start(5000);
    waitFor([&] { return nowSeconds() - start >= seconds; }, int(seconds + 60) * 1000);
    sampler.stop();
    const ProcUsage last = readProc(station.pid());
    const double elapsed = nowSeconds() - start;
    samples.push_back({elapsed, last.cpuSeconds, last.rssKb});

    // The end of the feed; the text cutter keeps the last frame until more bytes follow.
    pace.stop();
    simSocket.abort();
    sim.stop();
    feed->write(std::string(64, '\n'));
    const int64_t sent = network ? relayed.frames : fed;
    {  // until nothing more arrives
        int64_t before = -1;
        while (before != decodedLines + rawClients.front()->lines) {
            before = decodedLines + rawClients.front()->lines;
            runEventsFor(1500);
        }
    }

    std::printf(
        "Load: %s feed, %.0f frames/s asked, %d aircraft, %d decoded-data and %d "
        "RAW-data clients, %.0f s measured after %.0f s warm-up\n",
        network ? "simulator -> RAW-data client (TCP)" : "serial port (pty, Beast text)", rate,
        aircraft, clientsPerServer, clientsPerServer, elapsed, warmup);
    std::printf("  frames sent to the station: %lld (%.0f frames/s)\n", (long long)sent,
                double(sent) / (elapsed + warmup));
    const int64_t expected = sent - trial.turnedDown;
    int64_t decodedFrames = 0;
    if (network) {
        decodedFrames = decodedLines;
        std::printf(
            "  decoded lines printed: %lld; expected %lld (%lld frames turned "
            "down by the decoder's rules on interrogator codes and unknown addresses)\n",
            (long long)decodedLines, (long long)expected, (long long)trial.turnedDown);
    } else {
        decodedFrames = rawClients.front()->lines / 2;  // each line ends LF CR CR LF
        std::printf("  frames the decoder took (RAW-data lines of a client): %lld\n",
                    (long long)decodedFrames);
    }
    const int64_t lost = (network ? expected : sent) - decodedFrames;
    std::printf("  frames lost between the feed and the decoder: %lld\n", (long long)lost);

    auto compare = [](const char* what, const std::vector<std::unique_ptr<LineClient>>& clients) {
        bool same = true, open = true;
        for (const auto& c : clients) {
            same &= c->bytes == clients.front()->bytes && c->digest == clients.front()->digest;
            open &= !c->closed;
        }
        std::printf(
            "  %s clients: %zu, each %lld lines (%lld bytes), all the same bytes: %s, "
            "none dropped: %s\n",
            what, clients.size(), (long long)clients.front()->lines,
            (long long)clients.front()->bytes, same ? "yes" : "NO", open ? "yes" : "NO");
        return same && open;
    };
    const bool decodedSame = compare("decoded-data", decodedClients);
    const bool rawSame = compare("RAW-data", rawClients);
    if (network && rawClients.front()->lines == 0)
        std::printf(
            "  (the RAW-data server passes on only the frames of a local decoder while "
            "LocalRawOnly is on, the default)\n");

    const double cpu = (last.cpuSeconds - first.cpuSeconds) / elapsed * 100;
    std::printf("  station CPU: %.1f %% of one core (goal < 30 %%)\n", cpu);
    std::printf("  station RSS (kB) every 5 s:");
    for (const Sample& s : samples) std::printf(" %ld", s.rssKb);
    std::printf("\n");
    // Flat: over the second half of the run (the first seconds fill the tables) the RSS
    // grows by less than 5 %.
    long half = samples.front().rssKb;
    for (const Sample& s : samples)
        if (s.t >= elapsed / 2 - 2.5) {
            half = s.rssKb;
            break;
        }
    const double growth = half > 0 ? double(last.rssKb - half) / double(half) * 100 : 0;
    std::printf("  RSS growth over the second half: %+.1f %% (%ld kB -> %ld kB)\n", growth, half,
                last.rssKb);
    const int trouble = station.count("client disconnected") + station.count("overflow") +
                        station.count("lost connection");
    if (trouble) std::printf("  station reported:\n%s", station.err.c_str());

    station.stop();
    const bool met = lost == 0 && decodedSame && rawSame && cpu < 30 && growth < 5 && !trouble;
    std::printf("  goals: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
