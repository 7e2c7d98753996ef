// The link while frames flow: the intake reads the port in every cycle, in each frame form;
// status frames reach the decoder status ring; noise, floods and a pulled cable are survived;
// the RAW-data client keeps running when the decoder is disconnected.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <functional>

#include "TestSupport.h"
#include "intake/MainCycle.h"
#include "tests/support/EventLoopWait.h"

namespace aerotrace::test {
namespace {

// Runs cycles until done() or about ten seconds have passed; true when done.
bool cyclesUntil(Station& station, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        station.cycle.Timer1Timer();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(MainCycle::kIntervalMs));
    }
    return false;
}

SimulatedDecoderConfig kestrel(int version, double framesPerSecond) {
    SimulatedDecoderConfig c;
    c.kind = SimulatedDecoderConfig::Kind::Kestrel;
    c.version = version;
    c.framesPerSecond = framesPerSecond;
    return c;
}

TEST(LinkRun, FramesArriveInEveryForm) {
    struct Case {
        const char* name;
        int version;  // 12 switches the binary form on at detection
        bool timeTag;
    };
    const Case cases[] = {{"text", 9, false}, {"time-tagged text", 9, true}, {"binary", 12, false}};
    for (const Case& c : cases) {
        SimThread sim(kestrel(c.version, 400));
        LinkStation ls(sim);
        ls.link().settings.timeTagOn = c.timeTag;
        ls.link().connect();
        ASSERT_TRUE(ls.link().cycleTimerEnabled()) << c.name;
        EXPECT_TRUE(cyclesUntil(*ls.station, [&] { return ls.station->counters.frameCount > 100; }))
            << c.name;
        EXPECT_EQ(ls.station->counters.timeTagSeen > 0, c.timeTag || c.version >= 12) << c.name;
        EXPECT_EQ(ls.station->options.kestrelBinary, c.version >= 12) << c.name;
    }
}

TEST(LinkRun, StatusFramesFillTheHeartbeatRing) {
    SimulatedDecoderConfig c = kestrel(9, 50);
    c.heartbeatSeconds = 0.05;
    SimThread sim(c);
    LinkStation ls(sim);
    ls.link().settings.heartbeatOn = true;
    ls.link().connect();
    EXPECT_EQ(sim.decoder().modeByte(), 0x42);
    EXPECT_TRUE(cyclesUntil(*ls.station, [&] { return ls.link().heartbeat.heartbeatNext > 3; }));
    const HeartbeatSample& s = ls.link().heartbeat.newest();
    EXPECT_EQ(s.uref, 0x300 + 100);  // what the simulator reports for its 100 mV offset
    EXPECT_EQ(s.usignal, 150 + 600);
}

TEST(LinkRun, NoiseAtFullSpeedStaysBounded) {
    for (bool binary : {false, true}) {
        SimulatedDecoderConfig c;
        c.kind = SimulatedDecoderConfig::Kind::Beast;
        c.noise = true;
        SimThread sim(c);
        LinkStation ls(sim);
        ls.link().chooseDecoder(DecoderChoice::Beast);
        ls.station->options.beastBinaryFormat = binary;
        ls.link().settings.port.baudRate = 3'000'000;
        ls.link().connect();
        ASSERT_TRUE(ls.link().portOpen());
        size_t largest = 0;
        for (int i = 0; i < 300; ++i) {
            EXPECT_LE(ls.link().port().bytesWaiting(), SerialPort::kReceiveBufferBytes);
            ls.station->cycle.Timer1Timer();
            largest = std::max(largest, ls.station->intake.serialRx.text.size());
        }
        // A cycle reads at most the receive buffer; what is left is less than one frame.
        EXPECT_LE(largest, Intake::kLongestTextFrame + 1) << binary;
        EXPECT_TRUE(ls.link().portOpen());
    }
}

TEST(LinkRun, FloodOfFramesIsReadEveryCycle) {
    SimulatedDecoderConfig c = kestrel(9, 50);
    c.flood = true;
    SimThread sim(c);
    LinkStation ls(sim);
    ls.link().settings.port.baudRate = 3'000'000;
    ls.link().connect();
    EXPECT_TRUE(cyclesUntil(*ls.station, [&] { return ls.station->counters.frameCount > 5000; }));
    EXPECT_LE(ls.station->intake.serialRx.text.size(), Intake::kLongestTextFrame + 1);
}

TEST(LinkRun, PulledCableIsReportedAndThePortClosed) {
    SimThread sim(kestrel(9, 200));
    LinkStation ls(sim);
    ls.link().connect();
    ASSERT_TRUE(cyclesUntil(*ls.station, [&] { return ls.station->counters.frameCount > 10; }));
    sim.hangUp();
    EXPECT_TRUE(cyclesUntil(*ls.station, [&] { return !ls.link().portOpen(); }));
    EXPECT_TRUE(ls.memoHas("### COM-port lost: " + sim.portPath()));
    EXPECT_FALSE(ls.link().cycleTimerEnabled());
    EXPECT_TRUE(ls.link().menus.portSelectEnabled);
    EXPECT_EQ(ls.link().outputMode(), 0);
    // The program goes on: cycles, a disconnect and a new connect attempt are harmless.
    ls.station->cycle.Timer1Timer();
    ls.link().disconnect();
    ls.link().connect();
    EXPECT_EQ(ls.box.warnings.size(), 1u);
}

// With the decoder silent the cycle rests on its own timer; a frame after a long silence ends
// the rest at once instead of waiting for the next duty.
TEST(LinkRun, FrameAfterASilenceEndsTheRest) {
    RawPty pty;
    LinkStation ls(pty.portPath());
    ls.link().chooseDecoder(DecoderChoice::Beast);
    ls.link().connect();
    ASSERT_TRUE(ls.link().cycleTimerEnabled());
    MainCycle& cycle = ls.station->cycle;
    testsupport::runEventsFor(1500);
    const int64_t silent = cycle.cyclesRun;
    EXPECT_LT(silent, 20);  // about 90 cycles passed, a few of them with duties

    // Sent just after a wake, with the next duty at least 15 cycles away.
    int64_t woken = cycle.cyclesRun;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            if (cycle.cyclesRun == woken) return false;
            woken = cycle.cyclesRun;
            return cycle.resting() && cycle.cyclesUntilDue() >= 15;
        },
        5000));
    const int before = cycle.ticks.statTick;  // counts every cycle, left out or not
    const int64_t due = cycle.cyclesUntilDue();
    pty.send("*8D4840D6202CC371C32CE0576098;\r\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return ls.station->counters.frameCount == 1; }, 3000));
    // Taken in a cycle of its own before the duty's: on a loaded machine the terminal and the
    // wake may each be a few cycles late, but a missed wake waits for the duty.
    EXPECT_LT(cycle.ticks.statTick - before, due);
}

// A remote station on loopback that sends one DF11 frame every time it is asked.
class RemoteStation {
  public:
    RemoteStation() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection,
                         [this] { client = server.nextPendingConnection(); });
    }
    void send(int frames) {
        if (!client) return;
        for (int i = 0; i < frames; ++i) client->write("*5D4840D6C73C42;\r\n");
        client->flush();
    }
    QTcpServer server;
    QTcpSocket* client = nullptr;
};

TEST(LinkRun, DisconnectingTheDecoderKeepsTheRawClientRunning) {
    RemoteStation remote;
    SimThread sim(kestrel(9, 0.5));
    LinkStation ls(sim);
    Station& station = *ls.station;
    station.network.clientHost = "127.0.0.1";
    station.network.clientPort = remote.server.serverPort();
    station.rawClient.RawClientStartStop();
    ASSERT_TRUE(cyclesUntil(station, [&] { return remote.client != nullptr; }));

    ls.link().connect();
    ASSERT_EQ(station.options.decoderType, DecoderType::Kestrel);
    ls.link().disconnect();
    EXPECT_FALSE(ls.link().portOpen());
    EXPECT_TRUE(ls.link().cycleTimerEnabled());

    const int64_t before = station.counters.frameCount;
    remote.send(20);
    // The last two frames wait in the buffer until more than one longest frame follows.
    EXPECT_TRUE(cyclesUntil(station, [&] { return station.counters.frameCount >= before + 18; }));
    station.rawClient.RawClientStartStop();
}

}  // namespace
}  // namespace aerotrace::test
