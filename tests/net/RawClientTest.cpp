/*
 * Drives the station's raw client over loopback against a QTcpServer that plays the remote
 * station. SetUp listens first and copies the port into the station's settings, so the client has
 * an address before a test toggles it on. A connected test then accepts the remote end as feed,
 * writes bytes through it and checks what comes out in netIn, the frame ring, the memo and the
 * button image. Tests that need to see bytes before they are cut hold the station's cycle and pull
 * the data themselves. Losses and refusals come from closing the feed, the listener or both.
 */
#include <random>

#include "NetTestSupport.h"
#include "feeds/RawClient.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

// The port of a server that has just gone away: nothing listens there.
int deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The system picks the port because 0 was asked for. It has to be read before close(), since a
    // QTcpServer that is not listening reports port 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// The remote station: a server on loopback that sends what the test writes.
class RawClientTest : public NetTest {
  protected:
    RawClient& client = station.rawClient;

    void SetUp() override {
        ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
        remotePort = remote.serverPort();
        station.network.clientHost = "127.0.0.1";
        station.network.clientPort = remotePort;
    }
    void TearDown() override {
        // RawClientStartStop is a toggle: called on a client that a test has already stopped, it
        // would start it again. Hence the check of active() first.
        if (client.active()) client.RawClientStartStop();
    }
    // Starts the client and takes the remote end of its connection.
    void startConnected() {
        client.RawClientStartStop();
        ASSERT_TRUE(acceptFeed());
        // The remote end can be accepted before the client has handled its own connected event, so
        // both sides are awaited.
        ASSERT_TRUE(waitFor([&] { return client.connected(); }));
    }
    bool acceptFeed() {
        if (!waitFor([&] { return remote.hasPendingConnections(); })) return false;
        // The socket stays a child of remote, which deletes it, so no test deletes feed. A later
        // accept simply replaces the pointer.
        feed = remote.nextPendingConnection();
        return feed != nullptr;
    }
    void send(std::string_view bytes) {
        feed->write(bytes.data(), qint64(bytes.size()));
        // Pushes the bytes to the system now instead of at the next turn of the event loop, so
        // each send() leaves as a piece of its own.
        feed->flush();
    }
    // The cycle takes what the socket received and cuts it at once; held, it leaves the
    // reading to the test, which then sees the bytes in netIn before they are cut.
    void holdCycle() { station.cycle.setTimer1Interval(3'600'000); }
    // Waits for a total, not for an increment: netIn keeps growing while nothing cuts it. The
    // condition calls takeReceived() itself because the held cycle does not.
    bool waitNetIn(std::size_t bytes) {
        return waitFor([&] {
            client.takeReceived();
            return station.intake.netIn.size() >= bytes;
        });
    }
    // For tests that hold the cycle: the condition keeps taking received bytes while it waits for
    // the memo line.
    bool waitLost() {
        return waitFor([&] {
            client.takeReceived();
            return memoHas("Client: lost connection");
        });
    }
    QTcpServer remote;
    // Null until acceptFeed() succeeds, so send() must come after it.
    QTcpSocket* feed = nullptr;
    int remotePort = 0;
};

TEST_F(RawClientTest, FramesSplitAcrossReadsReachTheIntakeWhole) {
    holdCycle();
    startConnected();
    EXPECT_TRUE(memoHas("Client: connected"));
    EXPECT_TRUE(client.active());
    EXPECT_EQ(client.toolButtonImage(), 20);
    EXPECT_TRUE(station.cycle.timer1Enabled());
    const auto sockets = client.findChildren<QTcpSocket*>();
    // Also guards the index below: the client must own exactly one socket.
    ASSERT_EQ(sockets.size(), 1);
    // With low delay on, TCP does not hold small writes back to merge them.
    EXPECT_EQ(sockets[0]->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);

    const std::string text = "*8DAB276023101332C73DA0504B6E;\r\n*8DADA5265851E6616376C2EB4463;\r\n";
    std::size_t arrived = 0;
    // Each line is 32 bytes. The cuts at 9 and 23 fall inside the first frame's digits, 31 falls
    // between its CR and LF, and 64 is the end of the text. Waiting for each total before the next
    // write keeps two pieces from being read as one.
    for (std::size_t cut : {std::size_t(9), std::size_t(23), std::size_t(31), text.size()}) {
        send(std::string_view(text).substr(arrived, cut - arrived));
        ASSERT_TRUE(waitNetIn(cut));
        arrived = cut;
    }
    EXPECT_EQ(station.intake.netIn, text);

    station.intake.WorkoffNet();
    RawFrame frame;
    ASSERT_TRUE(station.ring.take(frame));
    const uint8_t expected[14] = {0x8D, 0xAB, 0x27, 0x60, 0x23, 0x10, 0x13,
                                  0x32, 0xC7, 0x3D, 0xA0, 0x50, 0x4B, 0x6E};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), frame.data));
    EXPECT_EQ(frame.fromNetwork, 1);
}

TEST_F(RawClientTest, StoppingDisconnectsWithoutReconnecting) {
    startConnected();
    client.RawClientStartStop();

    EXPECT_FALSE(client.active());
    EXPECT_EQ(memoCount("Client: disconnect"), 1);
    EXPECT_FALSE(memoHas("Client: lost connection"));
    EXPECT_FALSE(client.reconnecting());
    EXPECT_EQ(client.toolButtonImage(), 21);
    EXPECT_FALSE(station.cycle.timer1Enabled());
    // The remote end learns of the stop through its own events, so its state is awaited, not
    // checked at once.
    ASSERT_TRUE(waitFor([&] { return feed->state() == QAbstractSocket::UnconnectedState; }));

    runEventsFor(1500);  // a reconnect would have come by now
    EXPECT_FALSE(remote.hasPendingConnections());
}

TEST_F(RawClientTest, ReconnectsOnceTheRemoteStationIsBack) {
    startConnected();
    feed->close();
    // No events run between the two closes, so the client cannot notice the loss while the
    // listener would still take a new connection. From here on its attempts are refused.
    remote.close();
    ASSERT_TRUE(waitFor([&] { return memoHas("Client: lost connection"); }));
    EXPECT_TRUE(client.active());
    EXPECT_TRUE(client.reconnecting());
    EXPECT_EQ(client.toolButtonImage(), 67);

    runEventsFor(2500);  // a few refused attempts, each silent
    EXPECT_FALSE(memoHasPrefix("Client: Fehler"));

    // The same port as before, since the client still has it in its settings.
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, quint16(remotePort)));
    ASSERT_TRUE(acceptFeed());
    ASSERT_TRUE(waitFor([&] { return memoHas("Client: reconnected"); }));
    EXPECT_FALSE(client.reconnecting());
    EXPECT_EQ(client.toolButtonImage(), 20);
    // Still the line from the first start: coming back is logged as a reconnect and adds no second
    // one.
    EXPECT_EQ(memoCount("Client: connected"), 1);

    // Held and emptied so that netIn contains just what is sent next: a star, 14 digits, a
    // semicolon, CR and LF, 18 bytes.
    holdCycle();
    station.intake.netIn.clear();
    send("*5D3C6586112233;\r\n");
    ASSERT_TRUE(waitNetIn(18));
    EXPECT_EQ(station.intake.netIn, "*5D3C6586112233;\r\n");
}

// One way for a first connection to fail. The target function changes the settings SetUp made, and
// line is the memo text expected for it.
struct FailureCase {
    const char* name;
    std::function<void(NetworkSettings&)> target;
    const char* line;
};

class ClientFailureTest : public RawClientTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ClientFailureTest, IsReportedOnceAndTheClientStaysActive) {
    // Must come before the start, so that the client connects with the changed settings.
    GetParam().target(station.network);
    client.RawClientStartStop();
    ASSERT_TRUE(waitFor([&] { return memoHasPrefix("Client: Fehler"); }));
    EXPECT_TRUE(memoHas(GetParam().line)) << station.memo1.lines().back();
    EXPECT_TRUE(client.active());
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.reconnecting());  // only a lost connection is tried again

    // Stopping works from the failed state too, and is logged like any other stop.
    client.RawClientStartStop();
    EXPECT_EQ(memoCount("Client: disconnect"), 1);
}

// The memo gives Winsock error numbers: 10061 is a refused connection, 11001 a host that is not
// found.
INSTANTIATE_TEST_SUITE_P(Targets, ClientFailureTest,
                         ::testing::Values(FailureCase{"RefusedPort",
                                                       [](NetworkSettings& n) {
                                                           // Runs inside the test, not when the cases are
                                                           // registered, so the port was freed only a moment
                                                           // before it is tried.
                                                           n.clientPort = deadPort();
                                                       },
                                                       "Client: Fehler 10061"},
                                           FailureCase{"UnknownHost",
                                                       [](NetworkSettings& n) {
                                                           // The top-level name "invalid" is reserved and does
                                                           // not resolve.
                                                           n.clientHost = "no-such-station.invalid";
                                                       },
                                                       "Client: Fehler 11001"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawClientTest, StationStartedBeforeItsFeedKeepsTryingAndSaysSoOnce) {
    remote.close();
    // Without this setting a refused first connection is not tried again, as the failure cases
    // above show.
    client.setKeepTrying(true);
    client.RawClientStartStop();
    ASSERT_TRUE(waitFor([&] { return memoHasPrefix("Client: Fehler"); }));
    EXPECT_TRUE(client.reconnecting());
    runEventsFor(2500);  // two or three refused attempts more
    EXPECT_EQ(memoCount("Client: Fehler 10061"), 1);

    // The feed comes up: the next attempt connects.
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, quint16(remotePort)));
    ASSERT_TRUE(acceptFeed());
    ASSERT_TRUE(waitFor([&] { return memoHas("Client: connected"); }));
    EXPECT_FALSE(client.reconnecting());
    EXPECT_EQ(client.toolButtonImage(), 20);
    // There was no earlier connection to restore, so the first success counts as a plain connect.
    EXPECT_FALSE(memoHas("Client: reconnected"));
}

TEST_F(RawClientTest, NoiseAndAStationClosingMidFrameLeaveTheIntakeBounded) {
    startConnected();
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(1090);
    // Three times the buffer limit, so the noise cannot fit into the buffer in one piece.
    std::string noise(3 * Intake::kBufferLimit, '\0');
    for (char& c : noise) c = char(random());
    noise += "*8DAB2760231013";  // half a frame, then the station goes
    send(noise);
    // Unlike an abort, this sends what is still waiting in the socket before it closes, so the
    // half frame goes out too.
    feed->disconnectFromHost();

    ASSERT_TRUE(waitFor([&] { return memoHas("Client: lost connection"); }));
    // The noise was cut at the close (within the bound), the half frame dropped. It was
    // read in pieces the buffers hold, so no byte went uncut.
    EXPECT_TRUE(station.intake.netIn.empty());
    EXPECT_TRUE(station.intake.netRx.text.empty());
    EXPECT_EQ(station.intake.netRx.droppedBytes, 0);

    station.decoder.Decode();  // decoding what the noise gave harms nothing
    EXPECT_TRUE(client.reconnecting());
}

TEST_F(RawClientTest, LastFrameBeforeTheStationClosesIsCutAtOnce) {
    holdCycle();
    startConnected();
    // One frame and nothing after it: the cutter alone would wait for more bytes.
    send("*8DAB276023101332C73DA0504B6E;\r\n");
    // A star, 28 digits, a semicolon, CR and LF: the whole frame is in netIn before the close,
    // still uncut.
    ASSERT_TRUE(waitNetIn(32));
    feed->disconnectFromHost();
    ASSERT_TRUE(waitLost());
    RawFrame frame;
    ASSERT_TRUE(station.ring.take(frame));
    EXPECT_EQ(frame.data[1], 0xAB);
    EXPECT_EQ(frame.fromNetwork, 1);
    EXPECT_TRUE(station.ring.empty());
}

TEST_F(RawClientTest, StartingTowardsTheBuiltInStationShowsItsRegion) {
    // Makes whatever SetUp chose the built-in host, so the test needs no outside address.
    station.network.defaultClientHost = station.network.clientHost;
    int regionShown = 0;
    QObject::connect(&client, &RawClient::defaultHostStarted, [&] { ++regionShown; });
    startConnected();
    EXPECT_TRUE(client.atDefaultHost());
    EXPECT_EQ(regionShown, 1);
    EXPECT_DOUBLE_EQ(station.view.CenterLat, 0.8734945300564881);
    EXPECT_DOUBLE_EQ(station.view.CenterLon, 0.25036603257530743);
}

TEST_F(RawClientTest, OtherHostsLeaveTheViewAlone) {
    // Taken before the start, so the check below compares the view with its own earlier value.
    const double lat = station.view.CenterLat;
    startConnected();
    EXPECT_FALSE(client.atDefaultHost());
    EXPECT_EQ(station.view.CenterLat, lat);
}

}  // namespace
