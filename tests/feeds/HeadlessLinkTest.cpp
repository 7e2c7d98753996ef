// The program without a window on a simulated decoder: "--serial PORT /A" connects at start,
// detects the decoder, switches it to mode 2, and the shut-down resets it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <chrono>

#include "TestSupport.h"
#include "feeds/SerialOptions.h"

namespace aerotrace::test {
namespace {

// Covers the serial options and what they lead to. The options are first parsed and applied to a
// station directly, then the built program is run as a separate process against a simulated
// decoder, judged by its output and by the commands the decoder received. One test in between
// streams a recording through a station inside the test process and drives the cycle by hand. The
// process tests are skipped when the program is not built, and every wait has a time limit.
TEST(HeadlessLink, SerialOptionsAreRead) {
    const std::vector<std::string> args = {"--serial", "/dev/ttyUSB0", "--baud",
                                           "921600",   "--decoder",    "beast"};
    SerialLinkOptions o;
    std::string error;
    // The call moves i on to the option's value, so ++i reaches the next option: 0, 2, 4. An
    // argument that is not a serial option would return false and end the test.
    for (std::size_t i = 0; i < args.size(); ++i) ASSERT_TRUE(parseSerialOption(args, i, o, error));
    EXPECT_EQ(error, "");
    QTemporaryDir folder;
    Station station(256, folder.path().toStdString());
    // Starts from another clock, so the 12,000,000 below shows that applying the Beast choice sets
    // it.
    station.options.tagClockHz = 20'000'000;
    applySerialOptions(o, station.decoderLink);
    EXPECT_EQ(station.decoderLink.settings.port.name, "/dev/ttyUSB0");
    EXPECT_EQ(station.decoderLink.settings.port.baudRate, 921600);
    EXPECT_EQ(station.decoderLink.selectedDecoder(), 3);
    EXPECT_EQ(station.options.tagClockHz, 12'000'000);

    // A rate one above 3,000,000, a rate with a letter in it, an unknown decoder and a missing
    // value. The option itself is recognised, so the result is still true and the fault is told in
    // the error text.
    const std::vector<std::vector<std::string>> bad = {
        {"--baud", "3000001"}, {"--baud", "12x"}, {"--decoder", "dump1090"}, {"--serial"}};
    for (const auto& b : bad) {
        std::size_t i = 0;
        std::string e;
        EXPECT_TRUE(parseSerialOption(b, i, o, e));
        EXPECT_NE(e, "") << b[0];
    }
    std::size_t i = 0;
    // False means that the argument is not a serial option at all, which is different from a bad
    // value.
    EXPECT_FALSE(parseSerialOption({"--replay"}, i, o, error));
}

TEST(HeadlessLink, ConnectsAtStartAndResetsTheDecoderAtTheEnd) {
    const QString program = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "aerotrace is not built";
    SimulatedDecoderConfig c;
    c.version = 9;
    SimThread sim(c, /*ahead=*/true);
    // A temporary home keeps the run apart from the settings of the user who runs the tests.
    QTemporaryDir home;
    QProcess run;
    run.start(program, {"--headless", "--home", home.path(), "--serial",
                        QString::fromStdString(sim.portPath()), "--decoder", "kestrel", "/A"});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray err;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Output arrives in pieces, so it is collected until the text appears or 20 seconds have
    // passed. On a timeout the checks below fail and print what was collected.
    while (!err.contains("Mode: 2") && std::chrono::steady_clock::now() < end) {
        run.waitForReadyRead(200);
        err += run.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("Decoder: Kestrel Version: 9")) << err.toStdString();
    EXPECT_TRUE(err.contains("Mode: 2")) << err.toStdString();
    EXPECT_EQ(sim.decoder().modeByte(), 2);
    run.terminate();  // SIGTERM: the orderly shut-down
    ASSERT_TRUE(run.waitForFinished(20000));
    const std::vector<std::string> received = sim.receivedThrough("#FF-\r", 2);
    // Has to hold before the next line, where size() - 2 would wrap around on a shorter list.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[received.size() - 2], "#43-00-\r");
    EXPECT_EQ(received.back(), "#FF-\r");
}

TEST(HeadlessLink, SimulatorStreamsARecording) {
    SimulatedDecoderConfig c;
    c.version = 9;
    c.speed = 30;
    ASSERT_TRUE(loadRecording(AEROTRACE_TRAFFIC_DIR "/short_flights.rec", c.recording));
    // A fatal check, because the entries 0 and 1 are read next.
    ASSERT_EQ(c.recording.size(), 486u);
    EXPECT_EQ(c.recording[0].seconds, 0);
    EXPECT_NEAR(c.recording[1].seconds, 0.032, 0.001);
    SimThread sim(c);
    LinkStation ls(sim);
    ls.link().connect();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ls.station->counters.frameCount < 200 && std::chrono::steady_clock::now() < end) {
        // No timer runs in this test, so each pass of the loop does one cycle step by hand, about
        // every 16 ms.
        ls.station->cycle.Timer1Timer();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // One step may take in several frames, so the count can pass 200 before the loop looks at it
    // again.
    EXPECT_GE(ls.station->counters.frameCount, 200);
    // Not one frame may fail its check, although reads from the line need not end at frame
    // borders.
    EXPECT_EQ(ls.station->counters.crcFailCount, 0);
}

// Without a window there is no "Start" button: a detected rxControl runs the cycle at once,
// and a port that cannot be opened says so on standard error.
TEST(HeadlessLink, AnRxControlDeliversFramesWithoutAStartButton) {
    const QString program = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "aerotrace is not built";
    SimulatedDecoderConfig c;
    c.kind = SimulatedDecoderConfig::Kind::RxControl;
    c.framesPerSecond = 50;
    SimThread sim(c, /*ahead=*/true);
    QTemporaryDir home;
    QProcess run;
    run.start(program, {"--headless", "--home", home.path(), "--print-decoded", "--serial",
                        QString::fromStdString(sim.portPath()), "--decoder", "rxcontrol", "/A"});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray out, err;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each decoded line ends in a newline, so five newlines mean five lines.
    while (out.count('\n') < 5 && std::chrono::steady_clock::now() < end) {
        run.waitForReadyRead(200);
        out += run.readAllStandardOutput();
        // Standard error is collected as well: it holds the detection message, and it explains a
        // run without decoded lines.
        err += run.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("Decoder: rxcontrol")) << err.toStdString();
    EXPECT_GE(out.count('\n'), 5) << "no decoded lines: " << err.toStdString();
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(20000));

    QTemporaryDir freshHome;  // without the settings the first run left
    QProcess missing;
    missing.start(program, {"--headless", "--home", freshHome.path(), "--serial",
                            freshHome.path() + "/no-such-port", "--decoder", "rxcontrol", "/A"});
    ASSERT_TRUE(missing.waitForStarted());
    QByteArray said;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!said.contains("Can not open the selected COM-port") &&
           std::chrono::steady_clock::now() < until) {
        missing.waitForReadyRead(200);
        said += missing.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("Can not open the selected COM-port")) << said.toStdString();
    missing.terminate();
    // waitForFinished() returns false for a process that has already ended, so this also expects
    // the program to keep running after the failed open.
    ASSERT_TRUE(missing.waitForFinished(20000));
}

}  // namespace
}  // namespace aerotrace::test
