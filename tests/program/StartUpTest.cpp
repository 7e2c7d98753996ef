// The start-up and shut-down sequences of the program, run on a station of a temporary
// folder: what they make, read, start and leave for the next run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Lifecycle.h"
#include "station/Station.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMessageBox.h"

using namespace aerotrace;
using testsupport::waitFor;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

// Runs startUp and shutDown inside the test process on Station objects that share one temporary
// folder, so a second station stands for the next run of the program. A test writes the settings
// file or sets members first, as startUp reads both, then starts the station and checks its state.
// What shutDown leaves is checked in the saved files or by starting another station on them.
// Network and serial tests use local sockets and a pseudo-terminal, with waits that let both ends
// work in this one thread.
std::string line(const std::string& key, const std::string& value) {
    // Pads the key to 30 columns, the layout of the saved file, so the same text serves as input
    // and as search text. "ViewGrid" has 8 characters and gets 22 spaces before the equals sign.
    // Keys may have up to 30 characters.
    return key + std::string(30 - key.size(), ' ') + "= " + value + "\r\n";
}

// Port 0 makes the system pick a free port. The probe closes when it goes out of scope, so the
// number can be used by the server under test.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class StartUpTest : public ::testing::Test {
  protected:
    // Makes a station that is not started yet, so a test can still change its members. Stations
    // made in one test see each other's files.
    std::unique_ptr<Station> newRun() {
        // The folder ends in a slash because file and folder names are appended to it directly.
        auto s = std::make_unique<Station>(256, home.path().toStdString() + "/");
        // A fixed clock keeps the station's times independent of the day the test runs.
        s->clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
        return s;
    }
    // Has to be called before start(), and replaces an earlier settings file. Binary mode keeps
    // the line endings as given, and the temporary stream is closed at the end of the statement,
    // so the file is complete on return.
    void writeSettings(const std::string& lines) {
        std::ofstream(home.path().toStdString() + "/initfile.txt", std::ios::binary)
            << "#Aerotrace-InitFile    20.12.2026\r\n" + lines + "#end of ini-file\r\n";
    }
    // For starts that should succeed without a recording: a null outlet means none is playing.
    // Tests that expect an error text or pass a recording call startUp themselves.
    bool start(Station& s, const std::vector<char>& switches = {}) {
        std::string error;
        const bool ok = startUp(s, switches, nullptr, error);
        EXPECT_EQ(error, "");
        return ok;
    }

    QTemporaryDir home;
};

TEST_F(StartUpTest, FirstRunWithoutSettingsOrDataLeavesWhatTheNextRunReads) {
    auto run = newRun();
    ASSERT_TRUE(start(*run));
    for (const char* folder : {"maps/europe/west", "maps/southamerica", "log", "save", "ssb1",
                               "html", "gpx", "srtm/tile", "srtm/lupe"})
        EXPECT_TRUE(fs::is_directory(run->programFolder + folder)) << folder;
    EXPECT_TRUE(run->memo1.contains("## no init file"));
    // The log folder is made, but without a log switch no file is put in it.
    EXPECT_TRUE(fs::is_empty(run->programFolder + "log"));
    EXPECT_FALSE(run->decoderLink.portOpen());
    EXPECT_FALSE(run->decodedServer.active());
    EXPECT_EQ(run->initFile.kept.htmlPath, run->programFolder + "html/");
    EXPECT_TRUE(run->mapDownloads.menuEnabled);  // "download maps from internet"
    // The default view: no default position to load.
    EXPECT_DOUBLE_EQ(run->view.CenterLat, 0.8901179185171081);
    EXPECT_EQ(run->view.ZoomLevel(), 56);

    // Differs from the default, so the next run can have it only from the saved file.
    run->view.options.grid = false;
    // The report is in index order, not in the order set here. Index 7 is written as II-7 and
    // index 36 as SI-20, which is 36 - 16. Index 0 gets no line, although its count is the
    // highest.
    run->decoder.interrogatorCounts[0] = 40;
    run->decoder.interrogatorCounts[36] = 6;
    run->decoder.interrogatorCounts[7] = 2;
    shutDown(*run);
    EXPECT_EQ(readFile(run->programFolder + "log/interogatoren.txt"), "II-7 : 2\r\nSI-20 : 6\r\n");
    const std::string saved = readFile(run->programFolder + "initfile.txt");
    EXPECT_NE(saved.find(line("ViewGrid", "0")), std::string::npos);
    EXPECT_EQ(fs::file_size(run->programFolder + "save/lastpos.pos"), 128u);
    EXPECT_TRUE(fs::exists(run->programFolder + "save/lastpos.rrj"));

    auto next = newRun();
    ASSERT_TRUE(start(*next));
    EXPECT_FALSE(next->memo1.contains("## no init file"));
    EXPECT_FALSE(next->view.options.grid);
    // The settings survive a full round: read back and written again, they give the same text.
    EXPECT_EQ(next->initFile.text(), saved);
}

TEST_F(StartUpTest, MainWindowIsCentredBeforeTheSettingsMoveIt) {
    auto run = newRun();
    // The screen size has to be known before the start, since centring uses it.
    run->windows.screenWidth = 1920;
    run->windows.screenHeight = 1081;
    writeSettings(line("FormTop", "25") + line("TableFormWidth", "700"));
    ASSERT_TRUE(start(*run));
    // No line sets the left edge, so the centred value of 320 remains, while FormTop replaces the
    // centred top.
    EXPECT_EQ(run->windows.main.left, (1920 - 1280) / 2);
    EXPECT_EQ(run->windows.main.top, 25);
    // The big table starts over the main window; each main-window line moves it along.
    EXPECT_EQ(run->windows.table.left, 320);
    EXPECT_EQ(run->windows.table.top, 25);
    EXPECT_EQ(run->windows.table.width, 700);
    // A window without a line in the settings keeps its initial width.
    EXPECT_EQ(run->windows.filter.width, 0);
}

TEST_F(StartUpTest, LastPositionIsAppliedWhenChosen) {
    auto run = newRun();
    ASSERT_TRUE(start(*run));
    run->view.setCenter(0.5, 0.25);
    run->view.setZoomLevel(90);
    // Chooses the last position as the start position, so that the next run takes its view from
    // the files saved at shut-down.
    run->positions.checkStartPosition(true, true);
    run->windows.maximized = true;
    shutDown(*run);

    auto next = newRun();
    ASSERT_TRUE(start(*next));
    EXPECT_DOUBLE_EQ(next->view.CenterLat, 0.5);
    // The receiver is placed at the saved centre as well: 0.25 was given as the centre's
    // longitude.
    EXPECT_DOUBLE_EQ(next->view.ReceiverPosition.longitude, 0.25);
    EXPECT_EQ(next->view.ZoomLevel(), 90);
    EXPECT_TRUE(next->windows.maximized);
}

TEST_F(StartUpTest, RegionOfTheSettingsLoadsWhenItsFilesAreThere) {
    const std::string folder = home.path().toStdString() + "/maps/europe/uk";
    fs::create_directories(folder);
    // A small outline of two points is enough for the region to count as present.
    std::ofstream(folder + "/gb_pts.txt") << "gb\n1\n -3 52\n -2 53\nEND\nEND\n";
    writeSettings(line("MapsEuUK", "1") + line("MapsEuWest", "1"));
    auto run = newRun();
    ASSERT_TRUE(start(*run));
    EXPECT_TRUE(run->maps.regions[1].checked);
    EXPECT_GT(run->maps.DetailedOutline.size(), 0u);
    EXPECT_FALSE(run->maps.regions[0].checked);  // no files: stays as it is

    // Both are written as loaded: one loaded, the other without its files.
    shutDown(*run);
    const std::string saved = readFile(run->programFolder + "initfile.txt");
    // Searched as one text, so the two lines must be adjacent and in this order, although the file
    // read had them the other way round. The region without files keeps its 1, so it can load in a
    // later run once they are there.
    EXPECT_NE(saved.find(line("MapsEuWest", "1") + line("MapsEuUK", "1")), std::string::npos);
}

TEST_F(StartUpTest, SettingsGivenOnTheCommandLineWinOverTheFile) {
    writeSettings(line("ComPort", "\"ttyUSB7\"") + line("CustomBaudRate", "9600") +
                  line("ClientPort", "31001"));
    auto run = newRun();
    run->decoderLink.settings.port.name = "/dev/pts/9";  // --serial, --baud
    run->decoderLink.settings.port.baudRate = 921600;
    // Pinning has to come before the start. It makes the reading of the file pass over this key,
    // so the value set above remains.
    run->initFile.pin("ComPort");
    run->initFile.pin("CustomBaudRate");
    ASSERT_TRUE(start(*run));
    EXPECT_EQ(run->decoderLink.settings.port.name, "/dev/pts/9");
    EXPECT_EQ(run->decoderLink.settings.port.baudRate, 921600);
    EXPECT_EQ(run->network.clientPort, 31001);  // the rest of the file applies
}

TEST_F(StartUpTest, ConnectAtStartIsTriedAndRecorded) {
    auto run = newRun();
    // A path in the fresh temporary folder is certain not to exist. The failed connection does not
    // fail the start, and the wish to connect is still saved.
    run->decoderLink.settings.port.name = home.path().toStdString() + "/no-such-port";
    ASSERT_TRUE(start(*run, {'A'}));
    EXPECT_FALSE(run->decoderLink.portOpen());
    shutDown(*run);
    EXPECT_NE(readFile(run->programFolder + "initfile.txt").find(line("AutoConnect", "1")),
              std::string::npos);
}

TEST_F(StartUpTest, ARecordingPlayingInTheDecodersPlaceKeepsThePortClosed) {
    // The settings of a station that connects its decoder at start, whose port is gone.
    SerialSourceOutlet recording;
    // The cast gives both list entries the same type. A bare nullptr beside a pointer would leave
    // the loop's type undeducible.
    for (SerialSourceOutlet* replay : {static_cast<SerialSourceOutlet*>(nullptr), &recording}) {
        SCOPED_TRACE(replay ? "a recording plays" : "no recording");
        auto run = newRun();
        testsupport::RecordingMessageBox boxes;
        // The station's own outlet is remembered, because boxes is destroyed before run at the end
        // of each pass. Without putting it back, run would be left with a dangling pointer.
        MessageBoxOutlet* const shown = run->outlets.messageBox;
        run->outlets.messageBox = &boxes;
        run->decoderLink.settings.port.name = home.path().toStdString() + "/no-such-port";
        std::string error;
        ASSERT_TRUE(startUp(*run, {'A'}, replay, error)) << error;
        EXPECT_FALSE(run->decoderLink.portOpen());
        // Without a recording the port is tried (and its failure told); with one it is not.
        const auto portWarnings = std::count_if(
            boxes.warnings.begin(), boxes.warnings.end(),
            [](const auto& w) { return w.starts_with("Can not open the selected COM-port"); });
        EXPECT_EQ(portWarnings, replay ? 0 : 1);
        EXPECT_EQ(run->memo1.contains("## a recording plays: the decoder port stays closed"),
                  replay != nullptr);
        EXPECT_EQ(run->decoderLink.menus.connectEnabled, replay == nullptr);
        shutDown(*run);
        run->outlets.messageBox = shown;
    }
}

TEST_F(StartUpTest, GpsInputIsSwitchedOffAtShutDownAndItsPortKept) {
    // A pseudo-terminal takes the place of a serial GPS receiver. O_NOCTTY keeps it from becoming
    // the controlling terminal of the test, and the other end can be opened only after grantpt and
    // unlockpt.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // Copied into a string, since ptsname returns a buffer that a later call may overwrite.
    const std::string port = ptsname(terminal);
    writeSettings(line("ComPort2", "\"" + port + "\"") + line("BaudRate2", "7"));
    auto run = newRun();
    ASSERT_TRUE(start(*run));
    // The settings hold an index, not the rate itself: 7 selects 9600 baud.
    EXPECT_EQ(run->gps.settings.baudRate(), 9600);
    EXPECT_EQ(run->gps.fix.satellites[16].number, -1);
    run->gps.use1Click();
    // Called directly, because no event loop runs here between the click and the check.
    run->gps.WorkoffGPS();
    EXPECT_TRUE(run->gps.portOpen());

    shutDown(*run);
    EXPECT_FALSE(run->gps.inUse());
    EXPECT_FALSE(run->gps.timer3Active());
    EXPECT_FALSE(run->gps.portOpen());
    const std::string saved = readFile(run->programFolder + "initfile.txt");
    // Switching off at shut-down does not erase the settings: the port name and the index 7 are
    // saved as they were read.
    EXPECT_NE(saved.find(line("ComPort2", "\"" + port + "\"") + line("BaudRate2", "7")),
              std::string::npos);
    ::close(terminal);
}

TEST_F(StartUpTest, ServerStartedBySwitchKeepsItsPortAndTheFileKeepsAnother) {
    const int builtIn = freePort(), fromFile = freePort();
    writeSettings(line("ServerPort", std::to_string(fromFile)));
    auto run = newRun();
    run->network.serverPort = builtIn;  // stands in for 30003, which a test may not take
    ASSERT_TRUE(start(*run, {'S'}));
    ASSERT_TRUE(run->decodedServer.active());
    // The server is bound to the port that was set before the file was read. The port from the
    // file replaces the setting but does not move the running server, so the two values differ
    // until the next run.
    EXPECT_EQ(run->decodedServer.sockets().port(), builtIn);
    EXPECT_EQ(run->network.serverPort, fromFile);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(builtIn));
    // Client and server share this thread, so the greeting can arrive only while waitFor lets
    // events through.
    EXPECT_TRUE(waitFor([&] { return client.bytesAvailable() > 0; }));
    EXPECT_TRUE(client.readAll().startsWith("Server: Welcome"));

    shutDown(*run);
    EXPECT_FALSE(run->decodedServer.active());
    const std::string saved = readFile(run->programFolder + "initfile.txt");
    EXPECT_NE(saved.find(line("ServerPort", std::to_string(fromFile))), std::string::npos);
    EXPECT_NE(saved.find(line("ServerActive", "1")), std::string::npos);
}

// A station whose settings pass on what it receives from another station: its RAW-data server
// forwards the other station's frames only with LocalRawOnly = 0.
class SecondStationTest : public StartUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondStationTest, FramesFromTheFirstStationAreForwardedOnlyWhenAllowed) {
    const bool localOnly = GetParam();
    QTcpServer first;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, 0));
    // The first station is already listening, so the system does not hand out its port again here.
    const int rawPort = freePort();
    writeSettings(line("RAWServerPort", std::to_string(rawPort)) + line("RAWServerActive", "1") +
                  line("ClientHost", "\"127.0.0.1\"") +
                  line("ClientPort", std::to_string(first.serverPort())) +
                  line("LocalRawOnly", localOnly ? "1" : "0"));
    auto second = newRun();
    ASSERT_TRUE(start(*second));
    ASSERT_TRUE(second->rawServer.active());
    EXPECT_EQ(second->options.localRawOnly, localOnly);

    QTcpSocket reader;
    reader.connectToHost(QHostAddress::LocalHost, quint16(rawPort));
    // Taken in by the server, not only connected on our side.
    ASSERT_TRUE(waitFor([&] { return second->rawServer.sockets().clientCount() == 1; }));
    // The settings name the other station but do not connect to it, so the client is started by
    // hand.
    second->rawClient.RawClientStartStop();
    second->cycle.enableTimer1(true);
    ASSERT_TRUE(waitFor([&] { return first.hasPendingConnections(); }));
    QTcpSocket* feed = first.nextPendingConnection();
    feed->write("*8D4840D6202CC371C32CE0576098;\r\n");
    feed->flush();

    // The frame has to be counted first. Otherwise an empty reader could just mean that it had not
    // arrived yet, and the check for localOnly would prove nothing.
    ASSERT_TRUE(waitFor([&] { return second->counters.frameCount > 0; }));
    // What the server passes on has left it once it has sent everything; loopback then
    // hands it to the reader at once.
    ASSERT_TRUE(waitFor([&] { return second->rawServer.allSent(); }));
    const QByteArray frame = "*8D4840D6202CC371C32CE0576098;";
    QByteArray forwarded;
    // The result is ignored on purpose. With localOnly nothing should come, so a timeout is the
    // expected end and 200 ms keeps it short. Otherwise the wait ends once the whole frame is
    // there, which may take several reads.
    waitFor(
        [&] {
            forwarded += reader.readAll();
            return forwarded.size() >= frame.size();
        },
        localOnly ? 200 : 30000);
    if (localOnly)
        EXPECT_TRUE(forwarded.isEmpty()) << forwarded.toStdString();
    else
        EXPECT_TRUE(forwarded.startsWith(frame)) << forwarded.toStdString();

    shutDown(*second);
    EXPECT_NE(readFile(second->programFolder + "initfile.txt")
                  .find(line("LocalRawOnly", localOnly ? "1" : "0")),
              std::string::npos);
}

// Runs the test with both values and names them Off and On instead of by number.
INSTANTIATE_TEST_SUITE_P(LocalRawOnly, SecondStationTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(StartUpTest, FolderThatCannotBeMadeStopsTheStart) {
    // The file takes the name of a folder that the start has to make, so creating that folder
    // fails.
    std::ofstream(home.path().toStdString() + "/maps") << "a file where a folder belongs";
    auto run = newRun();
    std::string error;
    EXPECT_FALSE(startUp(*run, {}, nullptr, error));
    EXPECT_EQ(error, "Verzeichnis " + run->programFolder + "maps kann nicht erstellt werden");
    // This home has no settings file, so reading the settings would have left the note. Its
    // absence shows that the folders are made first and that a failure there ends the start.
    EXPECT_FALSE(run->memo1.contains("## no init file"));  // the settings were not read
}

}  // namespace
