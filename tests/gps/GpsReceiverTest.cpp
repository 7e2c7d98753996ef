// The GPS input on a pseudo-terminal: "use GPS" on and off, the 500 ms cycle, a port that
// cannot be opened, and the map centre following a valid fix.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "tests/feeds/TestSupport.h"
#include "tests/support/EventLoopWait.h"

namespace aerotrace::test {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

const char* const kRmcValid =
    "$GPRMC,081836.00,A,5107.5000,N,00636.1200,E,0.3,41.2,040127,,,A*68\r\n";
const char* const kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

struct TitledBox : MessageBoxOutlet {
    void exclamation(std::string_view title, std::string_view text) override {
        shown.push_back(std::string(title) + "|" + std::string(text));
    }
    std::vector<std::string> shown;
};

struct CountingMap : MapOutlet {
    int draws = 0;
    void zeichne(bool) override { ++draws; }
};

struct GpsStation {
    explicit GpsStation(const std::string& portPath)
        : station(std::make_unique<Station>(256, folder.path().toStdString())) {
        station->outlets.messageBox = &box;
        station->outlets.map = &map;
        gps().settings.name = portPath;
        station->view.gotoOrt(0, 0);
        map.draws = 0;
    }
    ~GpsStation() {
        if (gps().inUse()) gps().use1Click();
    }
    GpsReceiver& gps() { return station->gps; }
    double centreLatDeg() const { return station->view.CenterLat / kDegree; }
    double centreLonDeg() const { return station->view.CenterLon / kDegree; }

    QTemporaryDir folder;
    TitledBox box;
    CountingMap map;
    std::unique_ptr<Station> station;
};

// Runs cycles until the bytes sent have arrived and been read (the terminal passes them on
// from a kernel worker, late on a loaded machine).
bool cycleUntil(GpsReceiver& gps, const std::function<bool()>& done) {
    return testsupport::waitFor(
        [&] {
            gps.WorkoffGPS();
            return done();
        },
        10000);
}

TEST(GpsReceiver, AValidFixMovesTheMapCentreButNotTheReceiver) {
    RawPty pty;
    GpsStation g(pty.portPath());
    const MapPoint receiver = g.station->view.ReceiverPosition;
    g.gps().use1Click();
    EXPECT_TRUE(g.gps().timer3Active());
    // The first cycle opens the port and drops what waited there.
    g.gps().WorkoffGPS();
    EXPECT_TRUE(g.gps().portOpen());

    // A GGA carries no status: however good its position, it moves nothing.
    pty.send(kGga);
    ASSERT_TRUE(cycleUntil(g.gps(), [&] { return g.gps().fix.satellitesInUse == 8; }));
    EXPECT_EQ(g.map.draws, 0);
    EXPECT_DOUBLE_EQ(g.centreLatDeg(), 0);

    pty.send(kRmcValid);
    ASSERT_TRUE(cycleUntil(g.gps(), [&] { return g.map.draws > 0; }));
    EXPECT_NEAR(g.centreLatDeg(), 51.125, 1e-9);
    EXPECT_NEAR(g.centreLonDeg(), 6.602, 1e-9);
    EXPECT_EQ(g.station->view.ReceiverPosition.latitude, receiver.latitude);
    EXPECT_EQ(g.station->view.ReceiverPosition.longitude, receiver.longitude);
    EXPECT_FALSE(g.station->view.tileAnchor.valid);

    // The same fix again: the map is not drawn anew. The valid flag holds for one cycle.
    const int draws = g.map.draws;
    pty.send(kRmcValid);
    ASSERT_TRUE(cycleUntil(g.gps(), [&] { return g.gps().fix.valid; }));
    EXPECT_EQ(g.map.draws, draws);
    g.gps().WorkoffGPS();
    EXPECT_FALSE(g.gps().fix.valid);
}

TEST(GpsReceiver, Timer3ReadsEveryHalfSecondWhileOn) {
    RawPty pty;
    GpsStation g(pty.portPath());
    g.gps().use1Click();
    ASSERT_TRUE(testsupport::waitFor([&] { return g.gps().portOpen(); }, 10000));
    pty.send(kRmcValid);
    ASSERT_TRUE(testsupport::waitFor([&] { return g.map.draws > 0; }, 10000));
    EXPECT_NEAR(g.centreLatDeg(), 51.125, 1e-9);

    // Off: the port closes, and what the receiver sends now is not read.
    g.gps().use1Click();
    EXPECT_FALSE(g.gps().timer3Active());
    EXPECT_FALSE(g.gps().portOpen());
    pty.send("$GPRMC,081837.00,A,4000.0000,N,00100.0000,E,0.3,41.2,040127,,,A\r\n");
    testsupport::runEventsFor(1200);
    EXPECT_NEAR(g.centreLatDeg(), 51.125, 1e-9);
}

// Switching either way starts from nothing: no pending bytes, no valid flag, no fix time or
// date, no satellites; the position is kept.
TEST(GpsReceiver, SwitchingClearsTheFixState) {
    RawPty pty;
    GpsStation g(pty.portPath());
    GpsReceiver& gps = g.gps();
    gps.use1Click();
    gps.WorkoffGPS();
    pty.send(kRmcValid);
    pty.send("$GPGSV,1,1,01,07,40,083,46*42\r\n$GPRMC,0818");
    ASSERT_TRUE(cycleUntil(gps, [&] { return gps.fix.satellites[0].number == 7; }));
    EXPECT_NE(gps.fix.fixTime, 0);
    EXPECT_FALSE(gps.gpsRx.pending().empty());

    for (int i = 0; i < 2; ++i) {
        gps.use1Click();
        EXPECT_EQ(gps.inUse(), i == 1);
        EXPECT_TRUE(gps.gpsRx.pending().empty());
        EXPECT_FALSE(gps.fix.valid);
        EXPECT_EQ(gps.fix.fixTime, 0);
        EXPECT_EQ(gps.fix.fixDate, 0);
        EXPECT_EQ(gps.fix.satellites[0].number, -1);
        EXPECT_NEAR(gps.fix.latitude, 51.125, 1e-9);
    }
}

// A receiver unplugged while in use: its port closes, and the next cycle that cannot open it
// again says so and switches the input off.
TEST(GpsReceiver, AReceiverUnpluggedSwitchesTheInputOff) {
    auto pty = std::make_unique<RawPty>();
    GpsStation g(pty->portPath());
    g.gps().use1Click();
    g.gps().WorkoffGPS();
    ASSERT_TRUE(g.gps().portOpen());
    pty.reset();
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            g.gps().WorkoffGPS();
            return !g.gps().inUse();
        },
        10000));
    EXPECT_FALSE(g.gps().portOpen());
    EXPECT_EQ(g.box.shown.size(), 1u);
}

TEST(GpsReceiver, APortThatCannotOpenSaysSoAndSwitchesOff) {
    QTemporaryDir nowhere;
    GpsStation g(nowhere.path().toStdString() + "/ttyGPS");
    g.gps().use1Click();
    g.gps().WorkoffGPS();
    EXPECT_EQ(g.box.shown, std::vector<std::string>{"OOPS|Can not open the selected GPS-COM-port\r"
                                                    "Please check your COM-port-selection"});
    EXPECT_FALSE(g.gps().inUse());
    EXPECT_FALSE(g.gps().timer3Active());
    testsupport::runEventsFor(700);
    EXPECT_EQ(g.box.shown.size(), 1u);
}

}  // namespace
}  // namespace aerotrace::test
