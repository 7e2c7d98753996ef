/*
 * Checks, byte for byte, the text lines the decoded data server sends over real loopback
 * connections. The tests fill an aircraft slot or feed a raw frame through intake and decoder, let
 * the server send, and compare what a connected peer received. The station's clock is fixed, so
 * the date and time fields are known in advance. Other tests follow the connections themselves:
 * greeting, disconnecting, unwanted input, and stopping and restarting the server. A peer has to
 * be connected before a line is sent, because nothing is stored for later clients.
 */
#include <functional>
#include <numbers>

#include "NetTestSupport.h"
#include "net/DecodedDataServer.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

// The greeting ends in \n\r, whereas the data lines end in \r\n.
constexpr std::string_view kGreeting = "Server: Welcome to the adsb-server\n\r";
// The fixed clock of every case, read for fields 7-8 and 9-10.
constexpr const char* kStamp = "2024/05/17,13:45:12.345,2024/05/17,13:45:12.345";

class DecodedDataServerTest : public NetTest {
  protected:
    DecodedDataServer& server = station.decodedServer;

    // The clock is set before the server starts. With port 0 the system picks a free port, so the
    // real number can only be read from the socket once the server is listening.
    void SetUp() override {
        station.clock.set(makeDayTime(2024, 5, 17, 13, 45, 12, 345));
        station.network.serverPort = 0;  // any free port
        server.ServerStartStop();
        ASSERT_TRUE(server.active());
        port = server.sockets().port();
    }
    // A connected peer that has had its greeting.
    std::unique_ptr<Peer> connectPeer() {
        // Waiting for the greeting also shows that the server has accepted the connection, so
        // lines sent afterwards reach this peer. Taking it out here leaves only those lines for
        // the tests to compare.
        auto peer = std::make_unique<Peer>(port);
        EXPECT_TRUE(peer->waitReceived(kGreeting.size()));
        EXPECT_EQ(peer->take(), kGreeting);
        return peer;
    }
    // Slot 3 holds an aircraft with every field the lines carry.
    PlaneRecord& aircraft() {
        PlaneRecord& p = station.planes[3];
        p.used = true;
        p.address = 0xABC123;
        p.ident = "DLH4AB  ";
        p.altitude = 37000;
        p.speed = 452.5;
        // The heading is held in radians: -pi/2 is -90 degrees, sent as 270 by default and as -90
        // when HeadingRange is set.
        p.heading = -std::numbers::pi / 2;
        p.latitude = -33.8688;
        p.longitude = 151.2093;
        p.verticalRate = -1024;
        p.squawkText = "7700";
        return p;
    }

    int port = 0;
};

// One row of the table: the aircraft from aircraft(), an optional change to it or to the station,
// and the end of the line expected for that transmission type. The text starts at field 11, right
// after the four date and time fields, and holds twelve fields, empty ones included.
struct MsgCase {
    const char* name;
    int type;
    std::function<void(Station&, PlaneRecord&)> change;  // on top of aircraft()
    const char* fields11to22;
};

// Each type fills only its own fields and leaves the others empty, though the aircraft has values
// for all of them. The speed rows differ in direction: 452.5 goes down to 452 and 451.5 goes up to
// 452, since halves round to the even number.
const MsgCase kMsgCases[] = {
    {"IdentificationType1", 1, nullptr, "DLH4AB  ,,,,,,,,0,0,0,0"},
    {"PositionType3", 3, nullptr, ",37000,,,-33.8688,151.2093,,,0,0,0,0"},
    {"PositionRoundedToFourDecimals", 3,
     [](Station&, PlaneRecord& p) {
         // The two values round in different directions: 51.123456 goes up to 51.1235, and
         // 9.87654321 goes down to 9.8765.
         p.latitude = 51.123456;
         p.longitude = 9.87654321;
     },
     ",37000,,,51.1235,9.8765,,,0,0,0,0"},
    {"VelocityType4", 4, nullptr, ",,452,270,,,-1024,,0,0,0,0"},
    {"SpeedHalfRoundsToEven", 4, [](Station&, PlaneRecord& p) { p.speed = 451.5; },
     ",,452,270,,,-1024,,0,0,0,0"},
    {"TrackInSignedRange", 4, [](Station& s, PlaneRecord&) { s.view.options.HeadingRange = true; },
     ",,452,-90,,,-1024,,0,0,0,0"},
    {"AltitudeReplyType5", 5, nullptr, ",37000,,,,,,,0,0,0,0"},
    {"IdentityReplyType6", 6, nullptr, ",37000,,,,,,7700,0,0,0,0"},
    {"AllCallType8", 8, nullptr, ",,,,,,,,0,0,0,0"},
};

class MsgLineTest : public DecodedDataServerTest, public ::testing::WithParamInterface<MsgCase> {};

TEST_P(MsgLineTest, CarriesTheFieldsOfItsTransmissionType) {
    const MsgCase& c = GetParam();
    PlaneRecord& plane = aircraft();
    // Rows with nullptr hold an empty std::function, which would throw if it were called.
    if (c.change) c.change(station, plane);
    auto peer = connectPeer();

    server.ServerSendMSG(3, c.type);

    // The slot number 3 stands both before and after the address, in fields 4 and 6.
    const std::string expected =
        "MSG," + std::to_string(c.type) + ",0,3,ABC123,3," + kStamp + "," + c.fields11to22 + "\r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size()));
    EXPECT_EQ(peer->take(), expected);
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Types, MsgLineTest, ::testing::ValuesIn(kMsgCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecodedDataServerTest, AirAndIdLinesCarryTheHeadAndTheIdentification) {
    aircraft();
    auto peer = connectPeer();

    server.ServerSendAir(3);
    server.ServerSendId(3);

    const std::string expected = std::string("AIR,0,0,3,ABC123,3,") + kStamp + "\r\n" +
                                 "ID,0,0,3,ABC123,3," + kStamp + ",DLH4AB  \r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size()));
    EXPECT_EQ(peer->take(), expected);
}

// Runs the whole path from raw frame to socket: the decoder itself triggers the three lines. The
// client must hear of the aircraft through AIR before ID and MSG refer to it.
TEST_F(DecodedDataServerTest, NewAircraftSendsItsAirLineBeforeTheLinesOfItsFrame) {
    auto peer = connectPeer();
    // A recorded identification squitter of AB2760 (type code 4).
    RawFrame frame;
    const uint8_t bytes[14] = {0x8D, 0xAB, 0x27, 0x60, 0x23, 0x10, 0x13,
                               0x32, 0xC7, 0x3D, 0xA0, 0x50, 0x4B, 0x6E};
    std::copy(std::begin(bytes), std::end(bytes), frame.data);
    station.intake.getnextframe(frame);
    station.decoder.Decode();

    const int slot = station.planes.FindPlane(0xAB2760);
    // Stops the test before a slot outside the table is used as an index below.
    ASSERT_LT(slot, station.planes.capacity());
    const std::string head =
        ",0," + std::to_string(slot) + ",AB2760," + std::to_string(slot) + "," + kStamp;
    // The identification is taken from the table, so this test judges the order and form of the
    // lines and not the decoding of the letters.
    const std::string ident(station.planes[slot].ident.view());
    const std::string expected = "AIR,0" + head + "\r\n" + "ID,0" + head + "," + ident + "\r\n" +
                                 "MSG,1" + head + "," + ident + ",,,,,,,,0,0,0,0\r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size()));
    EXPECT_EQ(peer->take(), expected);
}

TEST_F(DecodedDataServerTest, LowAddressesKeepSixDigits) {
    PlaneRecord& plane = aircraft();
    // Leading zeros must survive: 0x12F is sent as 00012F.
    plane.address = 0x00012F;
    auto peer = connectPeer();
    server.ServerSendAir(3);
    const std::string expected = std::string("AIR,0,0,3,00012F,3,") + kStamp + "\r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size()));
    EXPECT_EQ(peer->take(), expected);
}

TEST_F(DecodedDataServerTest, GreetsEachNewClientAndReportsConnections) {
    auto first = connectPeer();
    auto second = connectPeer();
    EXPECT_EQ(memoCount("Server: new Client connected"), 2);
    // Every accepted connection sends without waiting to fill a segment.
    const auto accepted = server.sockets().findChildren<QTcpSocket*>();
    ASSERT_EQ(accepted.size(), 2);
    for (QTcpSocket* s : accepted)
        EXPECT_EQ(s->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);

    first->socket.disconnectFromHost();
    // The server notices the disconnect only while events run, so the count is awaited before the
    // memo is read. The number in the memo line is that of the clients still connected.
    ASSERT_TRUE(waitClients(server.sockets(), 1));
    EXPECT_TRUE(memoHas("Server: client disconnected - Sockets: 1"));
}

TEST_F(DecodedDataServerTest, LinesGoOnlyToClientsConnectedAtTheTime) {
    aircraft();
    server.ServerSendAir(3);  // nobody listens: nothing is kept for later
    auto peer = connectPeer();
    server.ServerSendId(3);
    // The ID line must come first after the greeting; an AIR line kept from before the connection
    // would stand ahead of it.
    const std::string expected = std::string("ID,0,0,3,ABC123,3,") + kStamp + ",DLH4AB  \r\n";
    ASSERT_TRUE(peer->waitReceived(expected.size()));
    EXPECT_EQ(peer->take(), expected);
}

TEST_F(DecodedDataServerTest, ClientInputIsIgnoredAndTheClientKept) {
    aircraft();
    auto peer = connectPeer();
    const std::string noise(200000, '\x7F');
    peer->socket.write(noise.data(), qint64(noise.size()));
    // Gives the event loop time to deliver the bytes to the server before the next line is sent.
    runEventsFor(100);

    server.ServerSendAir(3);
    ASSERT_TRUE(peer->waitReceived(1));
    EXPECT_FALSE(peer->closed);
    EXPECT_EQ(server.sockets().clientCount(), 1);
    EXPECT_TRUE(peer->take().starts_with("AIR,0,0,3,ABC123,3,"));
}

TEST_F(DecodedDataServerTest, SlotsOutsideTheTableSendNothing) {
    auto peer = connectPeer();
    // One slot below the table, the first one past its end, and one far beyond it.
    server.ServerSendMSG(-1, 8);
    server.ServerSendAir(station.planes.capacity());
    server.ServerSendId(1 << 30);
    // TCP keeps the order of the data, so anything the three calls had sent would arrive ahead of
    // this marker. Receiving exactly "END\r\n" shows that they sent nothing, without waiting for a
    // timeout.
    server.ServerSend2All("END");
    ASSERT_TRUE(peer->waitReceived(5));
    EXPECT_EQ(peer->take(), "END\r\n");
}

TEST_F(DecodedDataServerTest, StoppingDropsTheClientsAndSendsNothingMore) {
    aircraft();
    auto peer = connectPeer();
    EXPECT_EQ(server.toolButtonImage(), 14);

    // The same call starts and stops the server, depending on its present state.
    server.ServerStartStop();
    EXPECT_FALSE(server.active());
    EXPECT_TRUE(memoHas("Server: Server stoped"));
    EXPECT_TRUE(memoHas("Server: client disconnected - Sockets: 0"));
    EXPECT_EQ(server.toolButtonImage(), 15);
    ASSERT_TRUE(waitFor([&] { return peer->closed; }));

    server.ServerSendAir(3);
    server.ServerSend2All("late");
    EXPECT_TRUE(peer->received.empty());

    server.ServerStartStop();  // starts again
    EXPECT_TRUE(server.active());
    // The first of the two start messages comes from SetUp.
    EXPECT_EQ(memoCount("Server: Server started"), 2);
}

}  // namespace
