// The simulator as a live RAW-data station on a loopback port.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <set>

#include "SimTestSupport.h"

using namespace aerotrace::simtest;

namespace {

// A running aerotrace-sim --serve on a free port it picks itself and names on stderr.
class ServingSim {
  public:
    explicit ServingSim(const QStringList& options) {
        process_.setReadChannel(QProcess::StandardError);
        process_.start(kSim, QStringList{"--serve", "0"} + options);
        waitFor("frames on port ");
        const std::size_t at = err_.find("frames on port ");
        if (at != std::string::npos) port_ = quint16(std::stoi(err_.substr(at + 15)));
    }
    ~ServingSim() { stop(); }

    quint16 port() const { return port_; }
    // Waits until stderr shows the text; false when the process ended without it.
    bool waitFor(const std::string& text) {
        const QDeadlineTimer deadline(60000);
        while (err_.find(text) == std::string::npos) {
            if (!process_.waitForReadyRead(int(deadline.remainingTime()))) {
                err_ += process_.readAllStandardError().toStdString();
                return err_.find(text) != std::string::npos;
            }
            err_ += process_.readAllStandardError().toStdString();
        }
        return true;
    }
    // The orderly end: SIGTERM, as from a service manager.
    int stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(30000)) process_.kill();
            process_.waitForFinished();
            err_ += process_.readAllStandardError().toStdString();
        }
        return process_.exitCode();
    }
    const std::string& err() const { return err_; }

  private:
    QProcess process_;
    std::string err_;
    quint16 port_ = 0;
};

// What a client receives in the given time.
QByteArray ReadFor(QTcpSocket& socket, int milliseconds) {
    QByteArray data;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            data += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    return data + socket.readAll();
}

std::set<uint32_t> TruthAddresses(const std::string& path) {
    std::set<uint32_t> addresses;
    for (const auto& [address, rows] : ReadTruth(path)) addresses.insert(address);
    return addresses;
}

// The parity of a frame is right for its format.
bool ParityHolds(const Bytes& b, const std::set<uint32_t>& addresses) {
    const int df = DownlinkFormat(b);
    if (b.size() != LengthOfFormat(df)) return false;
    const uint32_t overlay = ParityOverlay(b);
    if (df == 17) return overlay == 0;
    if (df == 11) return overlay < 80 && addresses.count(AnnouncedAddress(b));
    return addresses.count(overlay) > 0;
}

class SimServeTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string truthPath = (dir.path() + "/truth.csv").toStdString();

    // Serves for a while, long enough for one client to read a second.
    QStringList options(QStringList more = {}) {
        return QStringList{"--duration", "30", "--truth", QString::fromStdString(truthPath)} + more;
    }

    // What one client reads in a second of serving; the simulator is stopped after it.
    QByteArray servedForASecond(QStringList more = {}) {
        ServingSim sim(options(std::move(more)));
        EXPECT_NE(sim.port(), 0) << sim.err();
        if (sim.port() == 0) return {};
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", sim.port());
        EXPECT_TRUE(socket.waitForConnected(10000));
        const QByteArray data = ReadFor(socket, 1000);
        EXPECT_EQ(sim.stop(), 0) << sim.err();
        return data;
    }
};

TEST_F(SimServeTest, TextClientReadsWholeFramesWithTheirParity) {
    const QByteArray data = servedForASecond();
    ASSERT_FALSE(data.isEmpty());
    const std::set<uint32_t> addresses = TruthAddresses(truthPath);
    ASSERT_FALSE(addresses.empty());

    std::vector<std::string> lines = SplitLines(data.toStdString());
    if (!data.endsWith('\n') && !lines.empty()) lines.pop_back();  // cut off by the end of the read
    EXPECT_GT(lines.size(), 100u);
    int faults = 0;
    for (const std::string& line : lines) {
        Bytes b;
        const bool ok = line.size() > 3 && line.front() == '*' &&
                        line.compare(line.size() - 2, 2, ";\r") == 0 &&
                        BytesFromHex(line.substr(1, line.size() - 3), b) &&
                        ParityHolds(b, addresses);
        if (!ok && ++faults <= 5) ADD_FAILURE() << "bad line " << line;
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(SimServeTest, BinaryClientUndoublesEscapesToValidFrames) {
    const QByteArray data = servedForASecond({"--binary"});
    ASSERT_FALSE(data.isEmpty());
    const std::set<uint32_t> addresses = TruthAddresses(truthPath);

    // 0x1A, '2' or '3', 6 tick bytes, signal, 7 or 14 frame bytes; 0x1A in them doubled.
    int frames = 0, doubled = 0, faults = 0;
    uint64_t lastTicks = 0;
    std::size_t i = 0;
    const auto byteAt = [&](std::size_t k) { return uint8_t(data[qsizetype(k)]); };
    while (i + 1 < std::size_t(data.size())) {
        if (byteAt(i) != 0x1A || (byteAt(i + 1) != '2' && byteAt(i + 1) != '3')) {
            ADD_FAILURE() << "no frame start at byte " << i;
            break;
        }
        const std::size_t length = 7 + (byteAt(i + 1) == '3' ? 14 : 7);
        Bytes body;
        std::size_t j = i + 2;
        while (body.size() < length && j < std::size_t(data.size())) {
            if (byteAt(j) == 0x1A) {
                if (j + 1 >= std::size_t(data.size())) break;
                if (byteAt(j + 1) != 0x1A) {
                    ++faults;  // a lone escape inside a frame
                    break;
                }
                ++doubled;
                ++j;
            }
            body.push_back(byteAt(j++));
        }
        if (body.size() < length) break;  // the read ended inside this frame
        uint64_t ticks = 0;
        for (int k = 0; k < 6; ++k) ticks = ticks << 8 | body[std::size_t(k)];
        const Bytes frame(body.begin() + 7, body.end());
        if (!ParityHolds(frame, addresses) || ticks < lastTicks) ++faults;
        lastTicks = ticks;
        ++frames;
        i = j;
    }
    EXPECT_GT(frames, 100);
    EXPECT_EQ(faults, 0);
    EXPECT_GT(doubled, 0) << "some frames hold the byte 0x1A";
    // 12 MHz ticks since the server started: the second read spans about 12 million.
    EXPECT_GT(lastTicks, 6'000'000u);
}

TEST_F(SimServeTest, ClientThatDoesNotReadIsDroppedAndOthersGoOn) {
    ServingSim sim({"--duration", "120", "--rate", "100000"});
    ASSERT_NE(sim.port(), 0) << sim.err();
    QTcpSocket sleeper;
    sleeper.setReadBufferSize(1024);
    sleeper.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(sleeper.waitForConnected(10000));
    EXPECT_TRUE(sim.waitFor("does not read: disconnected")) << sim.err();

    QTcpSocket reader;
    reader.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(reader.waitForConnected(10000));
    EXPECT_GT(ReadFor(reader, 500).size(), 1000);
}

TEST_F(SimServeTest, PortInUseIsReported) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    const QString port = QString::number(holder.serverPort());
    const ToolResult r = RunTool(kSim, {"--serve", port, "--duration", "5"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("can not listen on port " + port.toStdString()), std::string::npos)
        << r.err;
}

}  // namespace
