// The lines of a cycle's frames and the map redraw their positions ask for: the lines leave
// first, since the drawing takes milliseconds and the clients must not wait for it.
#include <cstdlib>

#include "NetTestSupport.h"
#include "net/DecodedDataServer.h"
#include "net/RawDataServer.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

// An open decoder port whose frames the test puts into the ring itself.
class OpenPort : public SerialSourceOutlet {
  public:
    bool portOpen() const override { return true; }
};

// Notes, as the drawing starts, whether both servers had sent every line by then.
class DrawingProbe : public MapOutlet {
  public:
    explicit DrawingProbe(Station& s) : station(s) {}
    void zeichne(bool) override {
        ++drawings;
        linesSentFirst =
            station.decodedServer.sockets().allSent() && station.rawServer.sockets().allSent();
    }
    Station& station;
    int drawings = 0;
    bool linesSentFirst = false;
};

RawFrame frameOf(std::string_view hex) {
    RawFrame f;
    for (std::size_t i = 0; i + 1 < hex.size() && i / 2 < sizeof f.data; i += 2)
        f.data[i / 2] = uint8_t(std::strtoul(std::string(hex.substr(i, 2)).c_str(), nullptr, 16));
    return f;
}

class CycleLinesTest : public NetTest {
  protected:
    void SetUp() override {
        station.network.serverPort = 0;  // any free ports
        station.network.rawServerPort = 0;
        station.decodedServer.ServerStartStop();
        station.rawServer.RAWServerStartStop();
        ASSERT_TRUE(station.decodedServer.active() && station.rawServer.active());
        decodedPeer = std::make_unique<Peer>(station.decodedServer.sockets().port());
        rawPeer = std::make_unique<Peer>(station.rawServer.sockets().port());
        ASSERT_TRUE(waitClients(station.decodedServer.sockets(), 1));
        ASSERT_TRUE(waitClients(station.rawServer.sockets(), 1));
        station.outlets.map = &map;
        station.cycle.serialSource = &port;
        station.cycle.reset();
    }

    OpenPort port;
    DrawingProbe map{station};
    std::unique_ptr<Peer> decodedPeer, rawPeer;
};

TEST_F(CycleLinesTest, PositionLinesLeaveBeforeTheMapIsDrawnInTheSameCycle) {
    station.counters.paintTick = 14;  // the decoding's redraw is due
    station.intake.getnextframe(frameOf("8D40621D58C382D690C8AC2863A7"));  // airborne, even
    station.intake.getnextframe(frameOf("8D40621D58C386435CC412692AD6"));  // odd: a position

    station.cycle.Timer1Timer();

    EXPECT_EQ(map.drawings, 1);  // once, though both frames are positions
    EXPECT_TRUE(map.linesSentFirst);
    EXPECT_EQ(station.counters.paintTick, 1);  // restarted by the drawing, then counted
    ASSERT_TRUE(waitFor([&] { return decodedPeer->received.find("MSG,3,") != std::string::npos; }))
        << decodedPeer->received;
    const std::string rawLines =
        "*8D40621D58C382D690C8AC2863A7;\n\r\r\n*8D40621D58C386435CC412692AD6;\n\r\r\n";
    ASSERT_TRUE(rawPeer->waitReceived(rawLines.size()));
    EXPECT_EQ(rawPeer->take(), rawLines);
}

TEST_F(CycleLinesTest, PositionBeforeTheRedrawIsDueDrawsNothing) {
    station.counters.paintTick = 12;  // one cycle's count short of the decoding's limit
    station.intake.getnextframe(frameOf("8D40621D58C382D690C8AC2863A7"));
    station.cycle.Timer1Timer();
    EXPECT_EQ(map.drawings, 0);
    EXPECT_EQ(station.counters.paintTick, 13);
}

}  // namespace
