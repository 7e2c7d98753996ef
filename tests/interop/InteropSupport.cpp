/*
 * Runs dump1090-mutability and the simulator as child processes, and connects them to our own
 * station over loopback sockets. Traffic is recorded once per parameter set, replayed by a timer
 * into a socket, and what comes back is gathered as plain byte strings. The parsers turn the text
 * and Beast forms into the same upper-case hex, so frames from either port can be compared
 * directly. Sockets and timers work by Qt signals, so nothing is received or fed unless the event
 * loop runs, and progress is awaited by polling a condition with a time limit.
 */
#include "InteropSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <cmath>
#include <tuple>

#include "decode/FrameCrc.h"

namespace aerotrace::interop {

// Returns once size() has kept the same value for quietMs, or when limitMs has passed; the caller
// is not told which. With 2500 and 20000, a burst every second keeps restarting the quiet time,
// and the wait ends 2.5 s after the last one.
void waitUntilSteady(const std::function<std::size_t()>& size, int quietMs, int limitMs) {
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    std::size_t last = size();
    waitFor(
        [&] {
            const std::size_t now = size();
            if (now != last) {
                last = now;
                quiet.restart();
            }
            return quiet.elapsed() >= quietMs;
        },
        limitMs);
}

// Listening on port 0 lets the system choose a port. The probe closes on return, so the number is
// only likely to be free still: whoever binds it must cope with finding it taken.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// --- dump1090-mutability ------------------------------------------------------------------

QString dump1090Program() {
    // Looked up once, at the first call, and kept for the whole run. An empty path means the
    // program is not installed, which the tests take as the reason to skip.
    static const QString path = [] {
        QString found = QStandardPaths::findExecutable(QStringLiteral("dump1090-mutability"));
        if (found.isEmpty() && QFile::exists(QStringLiteral("/usr/bin/dump1090-mutability")))
            found = QStringLiteral("/usr/bin/dump1090-mutability");
        return found;
    }();
    return path;
}

namespace {

// Blocks for up to 200 ms. The program sees a client that connects and leaves at once.
bool acceptsConnections(int port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    const bool ok = probe.waitForConnected(200);
    probe.abort();
    return ok;
}

}  // namespace

// Kills without asking, since nobody reads the statistics any more; only stop() collects them.
Dump1090::~Dump1090() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

// Returns true only when all five ports accept connections and the process still runs. The ports
// of the successful attempt stay in `ports`, so read them after this call.
bool Dump1090::start(double lat, double lon, const QStringList& extra) {
    // A port picked free may be taken before the program binds it: then try other ones.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ports = Ports{freePort(), freePort(), freePort(), freePort(), freePort()};
        // --stats makes the program print its totals on exit, which stop() collects and
        // statistic() searches.
        QStringList args = {"--net-only",
                            "--net-bind-address",
                            "127.0.0.1",
                            "--net-ri-port",
                            QString::number(ports.rawIn),
                            "--net-ro-port",
                            QString::number(ports.rawOut),
                            "--net-sbs-port",
                            QString::number(ports.sbs),
                            "--net-bi-port",
                            QString::number(ports.beastIn),
                            "--net-bo-port",
                            QString::number(ports.beastOut),
                            "--lat",
                            QString::number(lat, 'f', 6),
                            "--lon",
                            QString::number(lon, 'f', 6),
                            "--quiet",
                            "--stats"};
        args += extra;
        process_.setProgram(dump1090Program());
        process_.setArguments(args);
        process_.start();
        // A program that cannot be launched fails on other ports too, so this is not tried again.
        if (!process_.waitForStarted(10000)) return false;
        const bool up = waitFor(
            [&] {
                // A process that has ended, for instance because a port was taken, ends the wait
                // at once instead of using up the 15 s. The check of running() after the wait
                // tells this case from success.
                if (!running()) return true;
                for (int port :
                     {ports.rawIn, ports.rawOut, ports.sbs, ports.beastIn, ports.beastOut})
                    if (!acceptsConnections(port)) return false;
                return true;
            },
            15000);
        if (up && running()) return true;
        process_.kill();
        process_.waitForFinished(5000);
    }
    return false;
}

// Asks the program to end, so that it can still print its statistics, and kills it only after 10
// s. Output is read after the exit, when it is complete. If the process had already ended, nothing
// is read and statistic() finds no figures.
void Dump1090::stop() {
    if (!running()) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    exitOutput_ = process_.readAllStandardOutput().toStdString();
}

// Takes the number that opens the first line containing the text: "   12 global CPR attempts that
// failed the range check" gives 12, as atoll skips the leading blanks. Gives -1 if the text is
// absent, so callers that add figures up must clamp it.
long long Dump1090::statistic(const std::string& text) const {
    std::size_t at = exitOutput_.find(text);
    if (at == std::string::npos) return -1;
    std::size_t lineStart = exitOutput_.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    return std::atoll(exitOutput_.c_str() + lineStart);
}

// --- recordings of the simulator -----------------------------------------------------------

const std::vector<RecordedFrame>& simulatedTraffic(int aircraft, int seconds, int seed) {
    // Both live until the program exits. A std::map does not move its entries when others are
    // added, so callers may keep a pointer to the returned vector.
    static QTemporaryDir folder;
    static std::map<std::tuple<int, int, int>, std::vector<RecordedFrame>> made;
    const auto key = std::make_tuple(aircraft, seconds, seed);
    if (auto it = made.find(key); it != made.end()) return it->second;

    // The entry exists before the simulator runs, so a failure is remembered as an empty
    // recording: a later call with the same key returns it without another attempt.
    std::vector<RecordedFrame>& frames = made[key];
    const QString path =
        folder.filePath(QStringLiteral("sim-%1-%2-%3.rec").arg(aircraft).arg(seconds).arg(seed));
    QProcess sim;
    sim.start(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace-sim"),
              {"--out", path, "--duration", QString::number(seconds), "--aircraft",
               QString::number(aircraft), "--seed", QString::number(seed), "--receiver", "51.0,6.0",
               "--range", "150"});
    if (!sim.waitForFinished(120000) || sim.exitCode() != 0) {
        ADD_FAILURE() << "aerotrace-sim did not make the recording: "
                      << sim.readAllStandardError().toStdString();
        return frames;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return frames;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype blank = line.indexOf(' ');
        // A line reads "<seconds> *<hex>;". At least two characters must follow the blank, so that
        // cutting off the star and the semicolon below never asks for a negative length.
        if (blank < 0 || line.size() < blank + 3) continue;
        RecordedFrame f;
        f.unixSeconds = line.left(blank).toDouble();
        const QByteArray text = line.mid(blank + 1);
        if (!text.startsWith('*') || !text.endsWith(';')) continue;
        f.hex = text.mid(1, text.size() - 2).toUpper().toStdString();
        frames.push_back(std::move(f));
    }
    return frames;
}

// Two digits make one byte, so 28 digits give 14 bytes. A last odd digit is dropped, and a pair
// that does not begin with a hex digit makes std::stoi throw.
std::vector<uint8_t> frameBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// --- raw-frame forms ------------------------------------------------------------------------

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Upper case, high half first: 0x8D becomes "8D". textFrames() uses the same case, which lets the
// tests compare the two lists as strings.
std::string hexOf(const uint8_t* bytes, std::size_t count) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 15];
    }
    return hex;
}

}  // namespace

// Keeps whole frames of 7 or 14 bytes in stream order. The heartbeat "*0000;" has 4 digits and is
// passed over, as is a frame cut off by the end of the stream.
std::vector<std::string> textFrames(const std::string& stream) {
    std::vector<std::string> frames;
    std::size_t at = 0;
    while ((at = stream.find('*', at)) != std::string::npos) {
        std::size_t end = at + 1;
        while (end < stream.size() && isHexDigit(stream[end])) ++end;
        const std::size_t digits = end - at - 1;
        if (end < stream.size() && stream[end] == ';' && (digits == 14 || digits == 28)) {
            std::string hex = stream.substr(at + 1, digits);
            for (char& c : hex) c = char(std::toupper(uint8_t(c)));
            frames.push_back(std::move(hex));
        }
        // Goes on at the character that ended the digits, not after it: in "*8D4*5D...;" that is
        // the star of the next frame.
        at = end;
    }
    return frames;
}

// Returns only the frames of types '2' and '3', without tag and level. Types '1' and '4' are still
// walked through byte by byte, so that their contents are not taken for the start of a frame.
// withEscapes may be null.
std::vector<std::string> beastFrames(const std::string& stream, int* withEscapes) {
    // byte 0 0x1A, byte 1 type, bytes 2-7 tag, byte 8 level, then the frame (undoubled)
    std::vector<std::string> frames;
    if (withEscapes) *withEscapes = 0;
    std::size_t at = 0;
    while ((at = stream.find('\x1A', at)) != std::string::npos) {
        if (at + 1 >= stream.size()) break;
        const char type = stream[at + 1];
        // Counts bytes after undoubling. A type '3' body has 21, but takes 22 in the stream if one
        // of them is 0x1A.
        std::size_t bodyLength = 0;
        if (type == '1')
            bodyLength = 6 + 1 + 2;
        else if (type == '2')
            bodyLength = 6 + 1 + 7;
        else if (type == '3')
            bodyLength = 6 + 1 + 14;
        else if (type == '4')
            bodyLength = 6 + 1 + 14;
        if (bodyLength == 0) {
            ++at;  // a doubled escape or junk: look for the next frame
            continue;
        }
        uint8_t body[6 + 1 + 14];
        std::size_t p = at + 2;
        bool escaped = false, complete = true;
        for (std::size_t i = 0; i < bodyLength; ++i) {
            if (p >= stream.size()) {
                complete = false;
                break;
            }
            if (stream[p] == '\x1A') {
                if (p + 1 >= stream.size() || stream[p + 1] != '\x1A') {
                    complete = false;  // a lone escape: the frame was broken off
                    break;
                }
                escaped = true;
                ++p;
            }
            body[i] = uint8_t(stream[p++]);
        }
        if (!complete) {
            // After a lone escape p still stands on it, so the search takes it as the possible
            // start of the next frame. At the end of the stream the search finds nothing and the
            // loop ends.
            at = p;
            continue;
        }
        if (type == '2' || type == '3') {
            // Skips the 6 tag bytes and the level: 21 - 7 leaves 14 bytes, or 28 digits. A doubled
            // byte in the tag or level counts as an escape too.
            frames.push_back(hexOf(body + 7, bodyLength - 7));
            if (escaped && withEscapes) ++*withEscapes;
        }
        at = p;
    }
    return frames;
}

// The reverse of beastFrames(). The hex must hold 7 or 14 bytes, as any length other than 7 is
// marked '3'.
void appendBeastFrame(std::string& out, const std::string& hex, uint64_t ticks, uint8_t level) {
    const std::vector<uint8_t> frame = frameBytes(hex);
    out += '\x1A';
    out += frame.size() == 7 ? '2' : '3';
    std::vector<uint8_t> body;
    // The low 48 bits of ticks, highest byte first. Ticks of 0x1A give five zero bytes and then
    // 0x1A, which the loop below doubles; the opening escape and the type are written before it
    // and stay single.
    for (int shift = 40; shift >= 0; shift -= 8) body.push_back(uint8_t(ticks >> shift));
    body.push_back(level);
    body.insert(body.end(), frame.begin(), frame.end());
    for (uint8_t b : body) {
        out += char(b);
        if (b == 0x1A) out += char(b);
    }
}

// Predicts how many all-call replies our decoder counts as parity failures, for comparison with
// crcFailCount. It must follow the decoder's rule for trusting a code, and frames must be in the
// order received, since the sightings build up.
int64_t repliesBeforeTheirCodeIsTrusted(const std::vector<std::string>& frames) {
    std::map<uint32_t, int> sightings;
    int64_t turnedDown = 0;
    for (const std::string& hex : frames) {
        const std::vector<uint8_t> d = frameBytes(hex);
        // The top five bits are the downlink format: 0x5D >> 3 is 11, a 7-byte all-call reply.
        if (d.size() != 7 || d[0] >> 3 != 11) continue;
        // bytes 4-6: parity with the interrogator code overlaid
        const uint32_t parity = (uint32_t(d[4]) << 16) | (uint32_t(d[5]) << 8) | d[6];
        // The checksum of the first four bytes cancels out the parity and leaves the code. Zero
        // means plain parity, which is accepted at once.
        const uint32_t code = FrameCrc(d.data(), 4) ^ parity;
        if (code == 0) continue;
        // Codes 1 to 80 are turned down three times and accepted from the fourth sighting: five
        // replies with code 5 add 3. Codes above 80 are turned down every time and not entered in
        // the map.
        if (code > 80 || ++sightings[code] <= 3) ++turnedDown;
    }
    return turnedDown;
}

// --- sockets --------------------------------------------------------------------------------

Collector::Collector(int port) {
    QObject::connect(&socket, &QTcpSocket::readyRead,
                     [this] { received += socket.readAll().toStdString(); });
    // A refused attempt is repeated after 100 ms, so a Collector may be made before its server
    // listens. The state is looked at again when the timer fires, so that a connection already
    // under way is left alone.
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &socket, [this, port] {
        if (socket.state() == QAbstractSocket::ConnectedState) return;
        QTimer::singleShot(100, &socket, [this, port] {
            if (socket.state() == QAbstractSocket::UnconnectedState)
                socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        });
    });
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
}

// A speed of 1.0 keeps the recorded pace and 2.0 halves the time; zero or less sends everything in
// the first tick.
PacedFeeder::PacedFeeder(QTcpSocket& target, const std::vector<RecordedFrame>& frames, double speed)
    : target_(target), frames_(frames), speed_(speed) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void PacedFeeder::start() {
    startedMs_ = QDateTime::currentMSecsSinceEpoch();
    timer_.start();
    tick();
}

// Sends all frames that have fallen due, so a late timer delays frames but loses none. The last
// write only hands data to the socket, so callers also wait for bytesToWrite() to reach 0.
void PacedFeeder::tick() {
    if (frames_.empty() || finished()) {
        timer_.stop();
        return;
    }
    const double elapsed = double(QDateTime::currentMSecsSinceEpoch() - startedMs_) / 1000.0;
    // With a first frame at 1000.0 s, speed 2 and 1.5 s elapsed, frames up to 1003.0 s are due.
    const double reached = speed_ > 0 ? frames_.front().unixSeconds + elapsed * speed_ : 1e300;
    chunk_.clear();
    // Relies on frames sorted by time: one with a later time holds back those behind it.
    while (next_ < frames_.size() && frames_[next_].unixSeconds <= reached) {
        chunk_ += '*';
        chunk_ += frames_[next_].hex;
        chunk_ += ";\n";
        ++next_;
    }
    if (!chunk_.empty()) target_.write(chunk_.data(), qint64(chunk_.size()));
}

// Copies one way only and keeps what passed. Unlike Collector it does not try again, so both ports
// must already be listening.
Relay::Relay(int fromPort, int toPort) {
    QObject::connect(&from, &QTcpSocket::readyRead, [this] {
        const QByteArray data = from.readAll();
        bytes += data.size();
        copied += data.toStdString();
        to.write(data);
    });
    to.connectToHost(QHostAddress::LocalHost, quint16(toPort));
    from.connectToHost(QHostAddress::LocalHost, quint16(fromPort));
}

bool Relay::waitConnected() {
    return waitFor([&] {
        return from.state() == QAbstractSocket::ConnectedState &&
               to.state() == QAbstractSocket::ConnectedState;
    });
}

// --- our station ------------------------------------------------------------------------

namespace {
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr int kBigBuildSlots = 16384;
}  // namespace

// `home` must be declared before `station`, whose construction uses its path. The servers start
// before the collectors connect.
LiveStation::LiveStation() : station(kBigBuildSlots, home.path().toStdString() + "/") {
    station.memo1.setListener([this](std::string_view line) { info.emplace_back(line); });
    station.memo2.setKeepLines(false);
    // The same place as given to dump1090 and the simulator, here in radians.
    station.view.NewReceiverPosition(51.0 * kDegree, 6.0 * kDegree);
    station.options.localRawOnly = false;
    // The ports must be set before the servers are started below.
    station.network.serverPort = freePort();
    station.network.rawServerPort = freePort();
    station.decodedServer.ServerStartStop();
    station.rawServer.RAWServerStartStop();
    decodedLines = std::make_unique<Collector>(station.network.serverPort);
    rawLines = std::make_unique<Collector>(station.network.rawServerPort);
    // Without this wait, lines sent before a collector has joined could be missing from what the
    // tests count.
    waitFor([&] {
        return station.decodedServer.sockets().clientCount() == 1 &&
               station.rawServer.sockets().clientCount() == 1;
    });
}

// The listener goes first, as it writes to `info` of this object. The StartStop calls are
// switches, so each is made only if its part is active; otherwise it would start it.
LiveStation::~LiveStation() {
    station.memo1.setListener(nullptr);
    if (station.rawClient.active()) station.rawClient.RawClientStartStop();
    if (station.decodedServer.active()) station.decodedServer.ServerStartStop();
    if (station.rawServer.active()) station.rawServer.RAWServerStartStop();
}

// Call it while the client is inactive, since the last call is a switch and would stop a running
// one. `binary` selects Beast instead of text.
void LiveStation::connectTo(int port, bool binary) {
    station.network.clientHost = kLoopbackHost;
    station.network.clientPort = port;
    station.options.netBinary = binary;
    station.rawClient.RawClientStartStop();
}

int LiveStation::memoLinesStartingWith(std::string_view prefix) const {
    int n = 0;
    for (const auto& line : info) n += line.starts_with(prefix) ? 1 : 0;
    return n;
}

}  // namespace aerotrace::interop
