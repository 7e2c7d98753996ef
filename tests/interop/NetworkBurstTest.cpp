// The RAW-data client and the main cycle of a running station, fed by a remote station on
// loopback that sends a burst far larger than one cycle's frames in one write, or endless
// garbage. Real peers flush their output in bursts; nothing of a burst may be lost, and
// garbage must neither grow the buffers nor stop the frames that follow it.
#include <poll.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "InteropSupport.h"

using namespace aerotrace;
using namespace aerotrace::interop;

namespace {

struct FormCase {
    const char* name;
    bool binary;
};

class NetworkBurst : public ::testing::TestWithParam<FormCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
        ours.connectTo(remote.serverPort(), GetParam().binary);
        ASSERT_TRUE(waitFor([&] { return remote.hasPendingConnections(); }));
        feed = remote.nextPendingConnection();
        ASSERT_TRUE(ours.waitConnected());
        // Between two events the buffers hold what the last cycle left.
        QObject::connect(&sampler, &QTimer::timeout, [this] {
            const Intake& intake = ours.station.intake;
            largestNetIn = std::max(largestNetIn, intake.netIn.size());
            largestBacklog = std::max(largestBacklog, intake.netRx.text.size());
        });
        sampler.start(1);
    }
    // Frames of the simulator's traffic in the form under test, as many as fill `bytes`.
    std::string frames(std::size_t bytes, std::vector<std::string>& hex) {
        const std::vector<RecordedFrame>& traffic = simulatedTraffic(50, 60, 3);
        std::string out;
        for (std::size_t i = 0; out.size() < bytes && i < traffic.size(); ++i) {
            hex.push_back(traffic[i].hex);
            if (GetParam().binary)
                appendBeastFrame(out, traffic[i].hex, 12'000'000ull * 3600 + i * 6000, 0x80);
            else
                out += "*" + traffic[i].hex + ";\r\n";
        }
        return out;
    }
    void send(const std::string& bytes) {
        feed->write(bytes.data(), qint64(bytes.size()));
        feed->flush();
    }
    // The frames the station has cut, as its RAW-data server passed them on.
    std::vector<std::string> cut() const { return textFrames(ours.rawLines->received); }

    QTcpServer remote;
    QTcpSocket* feed = nullptr;
    LiveStation ours;
    QTimer sampler;
    std::size_t largestNetIn = 0, largestBacklog = 0;
};

// The remote's frames arrived whole and in order among those cut.
bool arrivedInOrder(const std::vector<std::string>& cut, const std::vector<std::string>& sent) {
    return std::search(cut.begin(), cut.end(), sent.begin(), sent.end()) != cut.end();
}

TEST_P(NetworkBurst, BurstOf50000BytesInOneWriteLosesNoFrame) {
    std::vector<std::string> sent, more;
    const std::string burst = frames(50000, sent);
    ASSERT_GT(sent.size(), 1100u);  // more frames than the ring holds
    send(burst);
    // The cutter keeps the last frame until more follows: the remote's next frames.
    send(frames(500, more));
    ASSERT_TRUE(waitFor([&] { return cut().size() >= sent.size(); }))
        << cut().size() << " of " << sent.size() << " frames";
    const std::vector<std::string> got = cut();
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.begin()));
    EXPECT_EQ(ours.station.intake.netRx.droppedBytes, 0);
    EXPECT_EQ(ours.memoLinesStartingWith("###"), 0);
}

TEST_P(NetworkBurst, EndlessGarbageStaysBoundedAndFramesAfterItArrive) {
    // A standing clock: the overflow is said again after some seconds, and on a loaded
    // machine the garbage takes longer than that to pass.
    ours.station.clock.set(ours.station.clock.now());
    std::mt19937 random(11);
    std::string chunk(64 * 1024, '\0');
    for (int round = 0; round < 64; ++round) {  // 4 MiB
        for (char& c : chunk) c = char(random());
        send(chunk);
        ASSERT_TRUE(waitFor([&] { return feed->bytesToWrite() == 0; }));
    }
    std::vector<std::string> sent, more;
    send(frames(2000, sent));
    send(frames(500, more));
    ASSERT_TRUE(waitFor([&] { return arrivedInOrder(cut(), sent); }))
        << "the frames after the garbage did not all arrive";

    // Loopback delivers the garbage faster than the cycles take it: the oldest bytes past
    // the bound go, and that is said once.
    EXPECT_LE(largestNetIn, Intake::kBufferLimit);
    EXPECT_LE(ours.memoLinesStartingWith("### network input overflow"), 1);
    // What waits after a cycle is never more than a frame still arriving.
    EXPECT_LE(largestBacklog, 2 * (GetParam().binary ? 2 * Intake::kLongestBinaryFrame
                                                     : Intake::kLongestTextFrame));
    EXPECT_TRUE(ours.station.rawClient.connected());
    EXPECT_EQ(ours.memoLinesStartingWith("Client: lost connection"), 0);
}

// Writes everything to the socket as fast as the system takes it, from a thread of its own,
// as a remote station does that replays a recording without pacing it.
void sendFlat(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
        } else {
            return;
        }
    }
}

TEST_P(NetworkBurst, UnpacedSenderOfARecordingTwentyTimesLosesNoFrame) {
    std::vector<std::string> once, sent, more;
    const std::string recording = frames(std::size_t(1) << 30, once);
    std::string flood;
    for (int pass = 0; pass < 20; ++pass) {
        flood += recording;
        sent.insert(sent.end(), once.begin(), once.end());
    }
    flood += frames(500, more);  // the cutter keeps the last frame until more follows
    ASSERT_GT(flood.size(), 4u * Intake::kBufferLimit);

    std::atomic<bool> allSent = false;
    std::thread sender([&] {
        sendFlat(int(feed->socketDescriptor()), flood);
        allSent = true;
    });
    waitFor([&] { return bool(allSent); }, 120000);
    // Until every frame sent has been passed on, or nothing more has come for a long while.
    std::size_t passedOn = 0, scanned = 0;
    QElapsedTimer quiet;
    quiet.start();
    waitFor(
        [&] {
            const std::string& lines = ours.rawLines->received;
            if (lines.size() > scanned) quiet.restart();
            passedOn += std::size_t(std::count(lines.begin() + scanned, lines.end(), ';'));
            scanned = lines.size();
            return passedOn >= sent.size() || quiet.elapsed() > 10000;
        },
        120000);
    sender.join();
    ASSERT_GE(cut().size(), sent.size()) << " frames passed on of " << sent.size();
    const std::vector<std::string> got = cut();
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.begin()));
    EXPECT_EQ(ours.station.intake.netRx.droppedBytes, 0);
    EXPECT_EQ(ours.memoLinesStartingWith("###"), 0);
    EXPECT_EQ(ours.memoLinesStartingWith("RAW-Server: client too slow"), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, NetworkBurst,
                         ::testing::Values(FormCase{"Text", false}, FormCase{"Binary", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
