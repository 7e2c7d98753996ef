/*
 * Runs the station's raw server on a loopback port and checks the exact bytes its clients receive.
 * Frames go through the ring and the decoder, or lines straight into RAWServerSend2All, and come
 * out at Peer objects or plain sockets. Server, decoder and peers share one thread, so data moves
 * between them only while a wait or processEvents runs the event loop. A client therefore has to
 * be counted as accepted before the first line meant for it is sent. The last test starts both
 * servers on a port that is already taken.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetTestSupport.h"
#include "net/RawDataServer.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

RawFrame frameOf(std::string_view hex, bool fromNetwork) {
    RawFrame f;
    // Two hex digits make one byte: "5D3C6586112233" fills data[0] to data[6], starting with 0x5D.
    // A lone last digit is ignored, and digits beyond the size of data are dropped. No length is
    // stored with the frame.
    for (std::size_t i = 0; i + 1 < hex.size() && i / 2 < sizeof f.data; i += 2)
        f.data[i / 2] = uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    f.fromNetwork = fromNetwork ? 1 : 0;
    return f;
}

class RawDataServerTest : public NetTest {
  protected:
    RawDataServer& server = station.rawServer;

    void SetUp() override {
        station.network.rawServerPort = 0;  // any free port
        // Port 0 lets the system choose, so the real number is known only after the start and is
        // read back from the socket.
        server.RAWServerStartStop();
        ASSERT_TRUE(server.active());
        port = server.sockets().port();
    }
    // clientsAfter is the total the server must then count, not the number added. Waiting here
    // matters because a line sent before the accept would not reach the new peer. EXPECT is used
    // since ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<Peer> connectPeer(int clientsAfter) {
        auto peer = std::make_unique<Peer>(port);
        EXPECT_TRUE(waitClients(server.sockets(), clientsAfter));
        return peer;
    }
    static constexpr int kSmallWindow = 4096;
    // A plain client socket with a small receive window, connected; -1 when that failed.
    int connectSmallWindow() const {
        // The receive buffer is set before connecting because the window is agreed during the
        // handshake.
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client < 0) return -1;
        ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &kSmallWindow, sizeof kSmallWindow);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The system completes this connection from the listen backlog, before the server has
        // accepted it, so callers still have to wait with waitClients.
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            return -1;
        }
        return client;
    }
    // The frame as the decoder takes it from the ring.
    void decode(const RawFrame& frame) {
        // Both steps are called directly, so these tests do not depend on the cycle timer.
        station.intake.getnextframe(frame);
        station.decoder.Decode();
    }

    int port = 0;
};

struct ForwardCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* hex;
    bool fromNetwork;
    bool localRawOnly;
    const char* forwarded;  // empty: not forwarded
};

// Frames starting 8D or C0 have their top bit set and go out as 14 bytes, the one starting 5D as
// 7. The text passed to the server already ends in LF CR and the server adds CR LF, which gives
// the four characters after the semicolon. localRawOnly holds back network frames only: the local
// ones pass with it on.
const ForwardCase kForwardCases[] = {
    // DF11 with a parity that does not check: forwarded all the same.
    {"ShortFrame", "5D3C6586112233", false, true, "*5D3C6586112233;\n\r\r\n"},
    {"LongFrame", "8DAB276023101332C73DA0504B6E", false, true,
     "*8DAB276023101332C73DA0504B6E;\n\r\r\n"},
    {"FirstByteC0IsLong", "C0112233445566778899AABBCCDD", false, true,
     "*C0112233445566778899AABBCCDD;\n\r\r\n"},
    {"NetworkFrameHeldBack", "5D3C6586112233", true, true, ""},
    {"NetworkFramePassedOn", "5D3C6586112233", true, false, "*5D3C6586112233;\n\r\r\n"},
};

class ForwardTest : public RawDataServerTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardTest, DecoderForwardsTheFrameAsOnePlainLine) {
    const ForwardCase& c = GetParam();
    station.options.localRawOnly = c.localRawOnly;
    auto peer = connectPeer(1);

    decode(frameOf(c.hex, c.fromNetwork));
    station.rawServer.RAWServerSend2All("END");  // marks the end of what was sent

    // TCP keeps the order, so a frame forwarded by mistake would stand before END. A held-back
    // frame thus expects just the 5 bytes of "END\r\n", and no timeout is needed to show that
    // nothing was sent.
    const std::string expected = std::string(c.forwarded) + "END\r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size())) << peer->received;
    EXPECT_EQ(peer->take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ForwardTest, ::testing::ValuesIn(kForwardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawDataServerTest, ConnectsWithoutGreetingAndReportsInItsOwnWords) {
    auto peer = connectPeer(1);
    EXPECT_TRUE(memoHas("RAW-Server: Server started"));
    EXPECT_TRUE(memoHas("RAW-Server: new Client connected"));
    EXPECT_EQ(server.toolButtonImage(), 14);

    server.RAWServerSend2All("X");
    ASSERT_TRUE(peer->waitReceived(3));
    EXPECT_EQ(peer->take(), "X\r\n");  // nothing came before the first line

    // The same call that started the server stops it when it is running.
    server.RAWServerStartStop();
    EXPECT_FALSE(server.active());
    EXPECT_TRUE(memoHas("RAW-Server: client disconnected - Sockets: 0"));
    EXPECT_TRUE(memoHas("RAW-Server: Server stoped"));
    EXPECT_EQ(server.toolButtonImage(), 15);
    ASSERT_TRUE(waitFor([&] { return peer->closed; }));

    decode(frameOf("5D3C6586112233", false));  // stopped: nothing is built or sent
    EXPECT_TRUE(peer->received.empty());
}

TEST_F(RawDataServerTest, TwentyClientsEachReceiveEveryLineInOrder) {
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 1; i <= 20; ++i) peers.push_back(connectPeer(i));

    std::string expected;
    for (int n = 0; n < 500; ++n) {
        // Numbers of equal width make every line distinct, so a lost, repeated or swapped line
        // changes the compared text.
        const std::string line = "*" + std::to_string(100000 + n) + ";";
        server.RAWServerSend2All(line);
        expected += line + "\r\n";
    }
    for (auto& peer : peers) {
        ASSERT_TRUE(peer->waitReceived(expected.size()));
        EXPECT_EQ(peer->received, expected);
    }
    EXPECT_TRUE(server.allSent());
}

// Lines leave in one write per flush, straight to the system while a client keeps up; a
// client that falls behind has the rest kept for it, and later lines must queue behind that
// rest instead of overtaking it.
TEST_F(RawDataServerTest, ClientThatFallsBehindGetsEveryLineInOrder) {
    // A Peer reads whenever the event loop runs and could not fall behind; this socket is read
    // only where the test does so.
    const int slow = connectSmallWindow();
    ASSERT_GE(slow, 0);
    // The server's end of the connection exists only once it is accepted, and the search below
    // needs it.
    ASSERT_TRUE(waitClients(server.sockets(), 1));
    // Small system buffers on the station's side too, so the backlog is the station's.
    const auto accepted = server.sockets().findChildren<QTcpSocket*>();
    ASSERT_EQ(accepted.size(), 1);
    ::setsockopt(int(accepted[0]->socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &kSmallWindow,
                 sizeof kSmallWindow);

    // Cycles of lines while the client reads a little now and then: far more than the
    // system buffers hold, well below the bound.
    std::string expected, received;
    char buffer[8192];
    // 25,000 lines of 11 bytes make 275,000 bytes, while the 125 reads take at most 128,000, so a
    // backlog must build up.
    for (int cycle = 0; cycle < 500; ++cycle) {
        if (cycle % 4 == 0) {
            // A blocking read would stop the server too, as both run on this thread.
            const ssize_t n = ::recv(slow, buffer, 1024, MSG_DONTWAIT);
            if (n > 0) received.append(buffer, std::size_t(n));
        }
        for (int n = 0; n < 50; ++n) {
            const std::string line = "*" + std::to_string(1000000 + cycle * 50 + n) + ";";
            server.RAWServerSend2All(line);
            expected += line + "\r\n";
        }
        server.sockets().flush();
        QCoreApplication::processEvents();
    }
    ASSERT_GT(expected.size(), 100'000u);
    // Shows that a backlog really exists; without one the order check below would prove little.
    EXPECT_FALSE(server.allSent());

    // Each pass empties what the system holds, then returns to the event loop so that the server
    // can write more of the backlog. The result is not checked because the comparison below shows
    // any shortfall.
    waitFor([&] {
        for (;;) {
            const ssize_t n = ::recv(slow, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            received.append(buffer, std::size_t(n));
        }
        return received.size() >= expected.size();
    });
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(server.allSent());
    EXPECT_EQ(server.sockets().clientCount(), 1);
    ::close(slow);
}

TEST_F(RawDataServerTest, ClientThatNeverReadsIsDroppedAndTheOthersKeepReceiving) {
    std::vector<std::unique_ptr<Peer>> peers;
    peers.push_back(connectPeer(1));
    peers.push_back(connectPeer(2));
    // A plain socket with a small receive window that is never read.
    const int stuck = connectSmallWindow();
    ASSERT_GE(stuck, 0);
    ASSERT_TRUE(waitClients(server.sockets(), 3));
    // Accepted after the stuck client, so dropping that one has to leave neighbours on both sides
    // working.
    peers.push_back(connectPeer(4));

    const std::string line = "*8DAB276023101332C73DA0504B6E;\n\r";
    // The line has 32 characters and the server adds CR LF, so 34 bytes reach each client.
    const std::size_t sentLine = line.size() + 2;
    std::size_t sent = 0;
    // Far more than the kernel buffers and the bound together; stops when the client goes.
    while (server.sockets().clientCount() == 4 && sent < 256u * 1024 * 1024) {
        // Batches of 3,400 bytes let the reading peers catch up in between. A batch is always
        // finished, even if the stuck client goes during it, so the peers are owed every byte
        // counted in sent.
        for (int i = 0; i < 100; ++i) server.RAWServerSend2All(line);
        sent += 100 * sentLine;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(server.sockets().clientCount(), 3);
    EXPECT_TRUE(memoHas("RAW-Server: client too slow - disconnected"));
    EXPECT_TRUE(memoHas("RAW-Server: client disconnected - Sockets: 3"));

    server.RAWServerSend2All("END");
    sent += 5;
    for (auto& peer : peers) {
        // waitReceived also returns true when the connection closes and when more than asked has
        // come, hence the separate checks of closed and of the exact size.
        ASSERT_TRUE(peer->waitReceived(sent));
        EXPECT_FALSE(peer->closed);
        ASSERT_EQ(peer->received.size(), sent);
        EXPECT_TRUE(peer->received.ends_with(line + "\r\nEND\r\n"));
    }
    ::close(stuck);
}

TEST(ServerPorts, PortInUseIsReportedByEitherServerAndItStaysStopped) {
    // Keeps the port occupied for the whole test, so both servers fail to listen on it.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    const std::string port = std::to_string(holder.serverPort());
    QTemporaryDir folder;
    Station station{256, folder.path().toStdString() + "/"};
    RecordingMessageBox boxes;
    station.outlets.messageBox = &boxes;
    station.network.serverPort = holder.serverPort();
    station.network.rawServerPort = holder.serverPort();

    station.decodedServer.ServerStartStop();
    station.rawServer.RAWServerStartStop();

    EXPECT_FALSE(station.decodedServer.active());
    EXPECT_FALSE(station.rawServer.active());
    EXPECT_FALSE(station.memo1.contains("Server: Server started"));
    EXPECT_FALSE(station.memo1.contains("RAW-Server: Server started"));
    ASSERT_EQ(boxes.warnings.size(), 2u);
    const std::string decoded = "Server: cannot listen on port " + port + " - socket error 10048";
    const std::string raw = "RAW-Server: cannot listen on port " + port + " - socket error 10048";
    EXPECT_TRUE(boxes.warnings[0].starts_with(decoded)) << boxes.warnings[0];
    EXPECT_TRUE(boxes.warnings[1].starts_with(raw)) << boxes.warnings[1];
    // Each failure gives one warning and one memo line with the same text after "## ", in the
    // order of the starts.
    ASSERT_EQ(station.memo1.count(), 2u);
    EXPECT_EQ(station.memo1.lines()[0], "## " + boxes.warnings[0]);
    EXPECT_EQ(station.memo1.lines()[1], "## " + boxes.warnings[1]);
}

}  // namespace
