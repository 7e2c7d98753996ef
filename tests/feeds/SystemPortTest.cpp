// The system port on a pseudo-terminal: what one read takes, and a device that goes away
// while nothing reads it.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "feeds/SerialPort.h"
#include "tests/support/EventLoopWait.h"

using namespace aerotrace;
using namespace aerotrace::test;

namespace {

std::unique_ptr<SerialPort> openOn(const RawPty& pty) {
    auto port = makeSystemSerialPort();
    SerialPortSettings settings;
    settings.name = pty.portPath();
    settings.baudRate = 3'000'000;
    EXPECT_TRUE(port->open(settings)) << port->errorText();
    return port;
}

}  // namespace

// A terminal hands its reader 4 kB at a time; the cycle reads every 16 ms, so one read must
// go on while the system moves up what waits behind, or a fast decoder falls behind.
TEST(SystemPort, OneReadTakesMoreThanTheTerminalHoldsAtOnce) {
    RawPty pty;
    auto port = openOn(pty);
    std::string sent;
    for (int i = 0; sent.size() < 12'000; ++i) sent += "*8D4840D6202CC371C32CE0576098;\r\n";
    pty.send(sent);
    // The terminal passes the bytes on from a kernel worker, late on a loaded machine.
    ASSERT_TRUE(testsupport::waitFor([&] { return port->bytesWaiting() > 0; }, 10000));

    std::string got(SerialPort::kReceiveBufferBytes, '\0');
    const int64_t n = port->read(got.data(), int64_t(got.size()));
    EXPECT_GT(n, 4096);
    got.resize(std::size_t(n));
    EXPECT_EQ(got, sent.substr(0, got.size()));
}

TEST(SystemPort, DeviceGoneWhileNothingReadsIsReportedOnce) {
    RawPty pty;
    auto port = openOn(pty);
    std::vector<std::string> lost;
    port->onLost = [&](std::string_view name) { lost.emplace_back(name); };
    pty.hangUp();
    EXPECT_TRUE(testsupport::waitFor([&] { return !lost.empty(); }, 3000));
    testsupport::runEventsFor(600);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], pty.portPath());
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->bytesWaiting(), 0);
}

// While the program rests the port is not read: it tells of the first bytes after a silence,
// and a device that goes away meanwhile is still reported, once.
TEST(SystemPort, AtRestArrivingBytesAndAHangUpAreTold) {
    for (const bool hangUp : {false, true}) {
        SCOPED_TRACE(hangUp ? "hang-up" : "bytes");
        RawPty pty;
        auto port = openOn(pty);
        int told = 0, lost = 0;
        port->onReadable = [&] { ++told; };
        port->onLost = [&](std::string_view) { ++lost; };
        ASSERT_TRUE(port->notifyReadable(true));
        testsupport::runEventsFor(700);  // longer than the line check's period
        EXPECT_EQ(told, 0);

        if (hangUp) {
            pty.hangUp();
            EXPECT_TRUE(testsupport::waitFor([&] { return lost > 0; }, 3000));
            EXPECT_FALSE(port->isOpen());
            EXPECT_FALSE(port->notifyReadable(true));
        } else {
            pty.send("*8D4840D6202CC371C32CE0576098;\r\n");
            EXPECT_TRUE(testsupport::waitFor([&] { return told > 0; }, 3000));
        }
        // Told once: the bytes wait for the reader, who asks again when it rests again.
        testsupport::runEventsFor(100);
        EXPECT_EQ(told, hangUp ? 0 : 1);
        EXPECT_EQ(lost, hangUp ? 1 : 0);
        EXPECT_EQ(port->bytesWaiting(), hangUp ? 0 : 32);
    }
}
