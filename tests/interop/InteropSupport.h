#pragma once
// What the tests against a real peer station share: dump1090-mutability started on loopback
// ports the test picks, the simulator's recordings, a station of ours on loopback, sockets
// that keep what a server sends, and the raw-frame forms as the peer writes them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "station/Station.h"
#include "tests/support/EventLoopWait.h"

namespace aerotrace::interop {

using testsupport::runEventsFor;
using testsupport::waitFor;

// Runs the event loop until size() has not changed for quietMs (or limitMs has passed).
void waitUntilSteady(const std::function<std::size_t()>& size, int quietMs, int limitMs);

// A loopback port nothing listens on right now.
int freePort();

// --- dump1090-mutability ------------------------------------------------------------------

// The installed program, or empty.
QString dump1090Program();

#define SKIP_WITHOUT_DUMP1090()                                                             \
    do {                                                                                    \
        if (::aerotrace::interop::dump1090Program().isEmpty())                              \
            GTEST_SKIP() << "dump1090-mutability is not installed (Debian package "         \
                            "dump1090-mutability; ./test.sh installs it when run as root)"; \
    } while (0)

// One instance on 127.0.0.1, network only: raw input and output, SBS (BaseStation) output,
// Beast input and output, each on a port of its own.
class Dump1090 {
  public:
    struct Ports {
        int rawIn = 0, rawOut = 0, sbs = 0, beastIn = 0, beastOut = 0;
    };
    ~Dump1090();

    // Starts it with the receiver at lat, lon (degrees) and extra options; true once every
    // port takes connections.
    bool start(double lat, double lon, const QStringList& extra = {});
    // Stops it (SIGTERM) and keeps what it printed at exit (--stats).
    void stop();
    bool running() const { return process_.state() == QProcess::Running; }

    // A figure of the statistics printed at exit: the number before the text on its line,
    // for example "Mode S messages received". -1 when not found.
    long long statistic(const std::string& text) const;
    const std::string& exitOutput() const { return exitOutput_; }

    Ports ports;

  private:
    QProcess process_;
    std::string exitOutput_;
};

// --- recordings of the simulator -----------------------------------------------------------

struct RecordedFrame {
    double unixSeconds = 0;
    std::string hex;  // upper-case hexadecimal, 14 or 28 digits
};

// The simulator's recording of `seconds` of traffic of `aircraft` aircraft around 51 N 6 E,
// made once per test program and kept for the others asking the same.
const std::vector<RecordedFrame>& simulatedTraffic(int aircraft, int seconds, int seed);

// The bytes of one frame.
std::vector<uint8_t> frameBytes(const std::string& hex);

// --- raw-frame forms ------------------------------------------------------------------------

// The frames of a text stream ("*" + 14 or 28 hex digits + ";"), in order. Anything else
// (line ends, the peer's "*0000;" heartbeats) is passed over.
std::vector<std::string> textFrames(const std::string& stream);
// The Mode S frames of a Beast stream (0x1A, '2' or '3', tag, level, frame, each 0x1A after
// the first doubled), in order; Mode A/C frames and status frames are passed over.
// withEscapes, when given, counts the frames that had a doubled 0x1A in them.
std::vector<std::string> beastFrames(const std::string& stream, int* withEscapes = nullptr);

// The binary form of a frame as a Beast sends it: 0x1A, '2' or '3', the 48-bit tick count,
// the signal level, the frame; every 0x1A after the first doubled.
void appendBeastFrame(std::string& out, const std::string& hex, uint64_t ticks, uint8_t level);

// The all-call replies (DF11) among the frames that our decoder turns down although their
// parity holds: the first three replies to each interrogator code other than 0 (a code is
// trusted from its fourth sighting on), and every reply with a code above 80.
int64_t repliesBeforeTheirCodeIsTrusted(const std::vector<std::string>& frames);

// --- sockets --------------------------------------------------------------------------------

// Connects to a server and keeps everything it sends. A refused or failed attempt is made
// again every 100 ms until it connects, so a peer that is busy at that moment (or an attempt
// lost on a loaded machine) does not fail a run.
class Collector {
  public:
    explicit Collector(int port);
    bool waitConnected() {
        return waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    QTcpSocket socket;
    std::string received;
};

// Writes frames to a socket as the recording times them, "*HEX;" and a line end each.
// speed: times the recorded pace (0: everything at once).
class PacedFeeder {
  public:
    PacedFeeder(QTcpSocket& target, const std::vector<RecordedFrame>& frames, double speed);
    void start();
    bool finished() const { return next_ >= frames_.size(); }

  private:
    void tick();
    QTcpSocket& target_;
    const std::vector<RecordedFrame>& frames_;
    double speed_;
    std::size_t next_ = 0;
    QTimer timer_;
    qint64 startedMs_ = 0;
    std::string chunk_;
};

// Connects two ports and copies what the first sends to the second.
class Relay {
  public:
    Relay(int fromPort, int toPort);
    bool waitConnected();
    QTcpSocket from, to;
    int64_t bytes = 0;
    std::string copied;  // everything passed on
};

// --- our station ------------------------------------------------------------------------

// A station of the big build on loopback, as a headless run has it: the clock on the wall
// clock, the receiver at 51 N 6 E, both servers listening on ports of their own, and the
// RAW-data server passing on the frames of the RAW-data client too (so the frames cut from
// the network can be compared with what the peer sent).
class LiveStation {
  public:
    LiveStation();
    ~LiveStation();
    // Starts the RAW-data client to 127.0.0.1:port in the text or the binary form.
    void connectTo(int port, bool binary);
    bool waitConnected() {
        return waitFor([&] { return station.rawClient.connected(); });
    }
    // Lines of Memo1 since the start, the ones the cycle cleared from the list included.
    int memoLinesStartingWith(std::string_view prefix) const;

    QTemporaryDir home;
    Station station;
    std::vector<std::string> info;            // every Memo1 line
    std::unique_ptr<Collector> decodedLines;  // a client of the decoded-data server
    std::unique_ptr<Collector> rawLines;      // a client of the RAW-data server
};

}  // namespace aerotrace::interop
