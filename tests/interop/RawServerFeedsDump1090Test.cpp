// dump1090-mutability reading our RAW-data server. Our station replays the simulator's
// traffic as if its own decoder had received it, and a relay passes what its RAW-data server
// sends into dump1090's raw input. A second dump1090 gets the same frames straight from the
// recording in its own input form, "*HEX;" LF: whatever the first one does with our lines,
// the second shows what it does with the frames themselves.
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>

#include "InteropSupport.h"
#include "intake/Replay.h"

using namespace aerotrace;
using namespace aerotrace::interop;

namespace {

constexpr int kAircraft = 300;
constexpr int kSeconds = 15;
constexpr int kSeed = 7;

// The recording in the replay form, "<unix seconds> *HEX;" a line.
bool writeRecording(const QString& path, const std::vector<RecordedFrame>& frames) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const RecordedFrame& f : frames)
        file.write(QByteArray::number(f.unixSeconds, 'f', 6) + " *" + f.hex.c_str() + ";\n");
    return file.error() == QFileDevice::NoError;
}

TEST(RawServerFeedsDump1090, ItAcceptsEveryFrameWeForward) {
    SKIP_WITHOUT_DUMP1090();
    const std::vector<RecordedFrame>& recording = simulatedTraffic(kAircraft, kSeconds, kSeed);
    ASSERT_FALSE(recording.empty());

    Dump1090 throughUs, direct;
    ASSERT_TRUE(throughUs.start(51.0, 6.0));
    ASSERT_TRUE(direct.start(51.0, 6.0));
    Collector outThroughUs(throughUs.ports.rawOut), outDirect(direct.ports.rawOut);
    Collector directInput(direct.ports.rawIn);

    LiveStation ours;
    ours.station.options.localRawOnly = true;  // the default: our decoder's frames only
    Relay relay(ours.station.network.rawServerPort, throughUs.ports.rawIn);
    ASSERT_TRUE(relay.waitConnected());
    ASSERT_TRUE(outThroughUs.waitConnected() && outDirect.waitConnected());
    ASSERT_TRUE(directInput.waitConnected());
    ASSERT_TRUE(waitFor([&] { return ours.station.rawServer.sockets().clientCount() == 2; }));

    const QString path = ours.home.filePath(QStringLiteral("traffic.rec"));
    ASSERT_TRUE(writeRecording(path, recording));
    Replay replay(ours.station);
    ASSERT_TRUE(replay.open(path.toStdString(), 0, false));
    ours.station.cycle.serialSource = &replay;
    ours.station.cycle.setTimer1Interval(0);
    ours.station.cycle.enableTimer1(true);
    PacedFeeder feeder(directInput.socket, recording, 0);
    feeder.start();

    ASSERT_TRUE(waitFor([&] { return replay.finished(); }, 60000));
    ASSERT_TRUE(waitFor([&] {
        return textFrames(ours.rawLines->received).size() >= recording.size() &&
               relay.bytes == int64_t(ours.rawLines->received.size()) &&
               relay.to.bytesToWrite() == 0 && directInput.socket.bytesToWrite() == 0;
    }));
    ours.station.cycle.enableTimer1(false);
    // Both have passed on as many lines as each other and nothing more comes: each has read
    // all it was sent (on a loaded machine one may lag far behind the other).
    std::size_t linesThroughUs = 0, linesDirect = 0, scannedThroughUs = 0, scannedDirect = 0;
    const auto countLines = [](const std::string& text, std::size_t& scanned, std::size_t& n) {
        n += std::size_t(std::count(text.begin() + scanned, text.end(), ';'));
        scanned = text.size();
        return n;
    };
    QElapsedTimer quiet;
    quiet.start();
    std::size_t last = 0;
    waitFor(
        [&] {
            const std::size_t a =
                countLines(outThroughUs.received, scannedThroughUs, linesThroughUs);
            const std::size_t b = countLines(outDirect.received, scannedDirect, linesDirect);
            if (a + b != last) {
                last = a + b;
                quiet.restart();
            }
            return a == b && quiet.elapsed() >= 1500;
        },
        30000);
    throughUs.stop();
    direct.stop();

    // Every frame went out as "*" + hex + ";" and our line end, LF CR CR LF.
    std::string lines;
    for (const RecordedFrame& f : recording) lines += "*" + f.hex + ";\n\r\r\n";
    EXPECT_TRUE(relay.copied == lines) << "the RAW-data server's lines are not the frames";

    // dump1090 read every one of them as a frame, and found none of them broken.
    const auto received = [](const Dump1090& d) { return d.statistic("Mode S messages received"); };
    EXPECT_EQ(received(throughUs), int64_t(recording.size())) << throughUs.exitOutput();
    EXPECT_EQ(throughUs.statistic("with bad message format or invalid CRC"), 0);
    // It took from our lines just what it takes from the frames themselves.
    EXPECT_EQ(received(direct), int64_t(recording.size())) << direct.exitOutput();
    for (const char* figure : {"accepted with correct CRC", "with unrecognized ICAO address",
                               "unique aircraft tracks"}) {
        SCOPED_TRACE(figure);
        EXPECT_GE(direct.statistic(figure), 0);
        EXPECT_EQ(throughUs.statistic(figure), direct.statistic(figure));
    }
    const std::vector<std::string> passedOn = textFrames(outThroughUs.received);
    EXPECT_GT(passedOn.size(), recording.size() * 9 / 10);
    EXPECT_TRUE(passedOn == textFrames(outDirect.received))
        << "dump1090 passed on other frames from our lines";
}

}  // namespace
