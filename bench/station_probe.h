#pragma once
// What the whole-process benchmarks (latency.cpp, load.cpp, peers.cpp) share: feeding frames
// into a station through a pseudo-terminal (its serial decoder port) or a TCP port (its
// RAW-data client), clients of its servers that count and time the lines, and the frames of
// the simulator's recordings; the figures of a process from /proc come with it. Header only:
// every .cpp in bench/ is a program of its own.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decode/FrameCrc.h"
#include "process_usage.h"
#include "sim/FrameBuilder.h"
#include "tests/support/EventLoopWait.h"

namespace aerotrace::bench {

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t i =
        std::min(values.size() - 1, std::size_t(p / 100.0 * double(values.size())));
    return values[i];
}

inline int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool portFree(int port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, quint16(port));
}

using testsupport::runEventsFor;
using testsupport::waitFor;

// The frames of a recording in the replay form ("<time> *HEX;" a line), as hex.
inline std::vector<std::string> readRecordingFrames(const std::string& path) {
    std::vector<std::string> frames;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return frames;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype star = line.indexOf('*');
        if (star < 0 || !line.endsWith(';')) continue;
        frames.push_back(line.mid(star + 1, line.size() - star - 2).toUpper().toStdString());
    }
    return frames;
}

inline std::string hexOf(const uint8_t* bytes, int count) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < count; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 15];
    }
    return hex;
}

// An identification squitter whose callsign carries a number: its "MSG,1" line tells which
// frame it came from.
inline std::string markerFrame(uint32_t address, const std::string& callsign) {
    const frames::Frame f =
        frames::ExtendedSquitter(address, 5, frames::IdentificationMe(4, 0, callsign));
    return hexOf(f.data, f.length);
}

// Which frames of a stream with good parity our decoder turns down, by its rules: the first
// three all-call replies (DF11) to each interrogator code other than 0 (a code is trusted
// from its fourth sighting on) and every one with a code above 80; and the replies that carry
// their address only in the parity (DF0, 4, 5, 16, 20, 21) from an aircraft not yet in the
// table (one enters it with an accepted DF11 or DF17/18).
class DecoderAcceptance {
  public:
    void see(const std::string& hex) {
        if (hex.size() != 14 && hex.size() != 28) return;
        uint8_t d[14];
        const int n = int(hex.size() / 2);
        for (int i = 0; i < n; ++i) d[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        const int df = d[0] >> 3;
        // the last three bytes: parity, with the address or the interrogator code overlaid
        const uint32_t overlay =
            FrameCrc(d, std::size_t(n - 3)) ^
            ((uint32_t(d[n - 3]) << 16) | (uint32_t(d[n - 2]) << 8) | d[n - 1]);
        const uint32_t announced = (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | d[3];
        if (df == 11) {
            if (overlay != 0 && (overlay > 80 || ++sightings_[overlay] <= 3)) {
                ++turnedDown;
                return;
            }
            known_[announced] = true;
        } else if (df == 17 || df == 18) {
            if (overlay == 0) known_[announced] = true;
        } else if (df == 0 || df == 4 || df == 5 || df == 16 || df == 20 || df == 21) {
            if (!known_.count(overlay)) ++turnedDown;
        }
    }
    int64_t turnedDown = 0;

  private:
    std::map<uint32_t, int> sightings_;
    std::map<uint32_t, bool> known_;
};

// A client of one of the station's servers: counts the lines and keeps a digest of all it
// received, so clients of one server can be compared; onLine sees each line as it comes.
class LineClient {
  public:
    explicit LineClient(int port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { read(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }

    std::function<void(std::string_view line, double at)> onLine;
    QTcpSocket socket;
    int64_t lines = 0, bytes = 0;
    uint64_t digest = 1469598103934665603ull;  // FNV-1a of every byte
    bool closed = false;

  private:
    void read() {
        const double at = nowSeconds();
        const QByteArray data = socket.readAll();
        bytes += data.size();
        for (char c : data) {
            digest = (digest ^ uint8_t(c)) * 1099511628211ull;
            if (c == '\n') {
                ++lines;
                if (onLine) onLine(partial_, at);
                partial_.clear();
            } else if (c != '\r') {
                partial_ += c;
            }
        }
    }
    std::string partial_;
};

// Where the frames go into the station.
class FeedOutput {
  public:
    virtual ~FeedOutput() = default;
    virtual void write(const std::string& bytes) = 0;
    virtual bool ready() const = 0;
    virtual std::size_t pending() const = 0;
};

// A pseudo-terminal: the station opens the other end as its decoder port. What the station
// sends to its decoder (Beast settings) is read and passed over.
class PtyFeed : public FeedOutput {
  public:
    bool open(std::string& error) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            error = "no pseudo-terminal";
            return false;
        }
        slavePath = ptsname(master_);
        // Kept open, so the terminal stays while the station opens and closes its end.
        slave_ = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] {
            char sink[4096];
            while (::read(master_, sink, sizeof sink) > 0) {
            }
        });
        writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
        writeNotifier_->setEnabled(false);
        QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { flush(); });
        return true;
    }
    ~PtyFeed() override {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    void write(const std::string& bytes) override {
        pending_ += bytes;
        flush();
    }
    bool ready() const override { return master_ >= 0; }
    std::size_t pending() const override { return pending_.size() - written_; }
    std::string slavePath;

  private:
    void flush() {
        while (written_ < pending_.size()) {
            const ssize_t n =
                ::write(master_, pending_.data() + written_, pending_.size() - written_);
            if (n <= 0) break;
            written_ += std::size_t(n);
        }
        if (written_ == pending_.size()) {
            pending_.clear();
            written_ = 0;
        } else if (written_ > (1u << 20)) {
            pending_.erase(0, written_);
            written_ = 0;
        }
        writeNotifier_->setEnabled(!pending_.empty());
    }
    int master_ = -1, slave_ = -1;
    std::string pending_;
    std::size_t written_ = 0;  // bytes of pending_ already written
    std::unique_ptr<QSocketNotifier> readNotifier_, writeNotifier_;
};

// A RAW-data station on loopback: the station's RAW-data client connects to it.
class TcpFeed : public FeedOutput {
  public:
    bool open(std::string& error) {
        if (!server_.listen(QHostAddress::LocalHost, 0)) {
            error = "can not listen";
            return false;
        }
        port = server_.serverPort();
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                if (!client_) client_ = s;
            }
        });
        return true;
    }
    // Sent at once rather than on the next pass of the event loop, so a frame's recorded
    // sending time is when it left.
    void write(const std::string& bytes) override {
        if (!client_) return;
        client_->write(bytes.data(), qint64(bytes.size()));
        client_->flush();
    }
    bool ready() const override {
        return client_ && client_->state() == QAbstractSocket::ConnectedState;
    }
    std::size_t pending() const override {
        return client_ ? std::size_t(client_->bytesToWrite()) : 0;
    }
    int port = 0;

  private:
    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
};

// A child process whose standard error is kept (the station's Memo1 lines).
class Child {
  public:
    bool start(const QString& program, const QStringList& args, bool keepOutput = false) {
        process.setProgram(program);
        process.setArguments(args);
        if (!keepOutput) process.setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { err += process.readAllStandardError().toStdString(); });
        process.start();
        return process.waitForStarted(10000);
    }
    void stop() {
        if (process.state() != QProcess::Running) return;
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
        process.waitForFinished(5000);
        err += process.readAllStandardError().toStdString();
    }
    qint64 pid() const { return process.processId(); }
    int count(std::string_view text) const {
        int n = 0;
        for (std::size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
            ++n;
        return n;
    }
    QProcess process;
    std::string err;
};

inline bool startDump1090(Child& peer, const QString& program, int rawIn, int rawOut, int sbs,
                          int beastIn, int beastOut) {
    return peer.start(
        program,
        {"--net-only", "--net-bind-address", "127.0.0.1", "--net-ri-port", QString::number(rawIn),
         "--net-ro-port", QString::number(rawOut), "--net-sbs-port", QString::number(sbs),
         "--net-bi-port", QString::number(beastIn), "--net-bo-port", QString::number(beastOut),
         "--lat", "51.0", "--lon", "6.0", "--quiet"});
}

// Options of the form --name value.
class Args {
  public:
    Args(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) values_[argv[i]] = argv[i + 1];
    }
    std::string text(const std::string& name, const std::string& fallback = "") const {
        const auto it = values_.find(name);
        return it == values_.end() ? fallback : it->second;
    }
    double number(const std::string& name, double fallback) const {
        const auto it = values_.find(name);
        return it == values_.end() ? fallback : std::atof(it->second.c_str());
    }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace aerotrace::bench
