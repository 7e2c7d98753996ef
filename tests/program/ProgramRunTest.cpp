// The built programs run end to end on a recording, with and without a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "sim/FrameBuilder.h"

namespace {

// Starts the built aerotrace and aerotrace-big programs as child processes and judges them from
// outside, by exit code, standard output, standard error and the files they leave. Tests of runs
// that end by themselves go through runProgram, which gathers these into a ProgramResult. Tests
// that terminate a program or talk to it while it runs handle a QProcess of their own. Where a run
// is expected to get going, it is given a temporary folder as --home, so its logs and settings
// land there and go with the test.
const QString kRecording = QStringLiteral(AEROTRACE_TRAFFIC_DIR "/short_flights.rec");

// The defaults are also the result of a program that did not start or ran out of time. An exit
// code of -1 matches no expected code, so a test that checks the code fails in that case too,
// although crashed is still false.
struct ProgramResult {
    int exitCode = -1;
    bool crashed = false;
    QStringList out;
    QString err;
};

// Runs on the offscreen platform unless `withoutDisplay`: then no platform and no display is
// named in its environment, as on a terminal without a desktop.
ProgramResult runProgram(const QString& program, const QStringList& args,
                         bool withoutDisplay = false) {
    QProcess p;
    p.setProgram(QStringLiteral(AEROTRACE_BINARY_DIR "/") + program);
    p.setArguments(args);
    // The child inherits the test's environment, with the platform overridden so that windows need
    // no desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // This has to follow the insert above. It also drops the desktop variables inherited from
    // whoever started the tests, which would otherwise still offer a display.
    if (withoutDisplay)
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start();
    ProgramResult r;
    // A program still running after two minutes is killed and then waited for, so that the
    // QProcess is not destroyed with a live child.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // An exit code has a meaning only after a normal exit, so the exit status is kept beside it.
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    // Latin-1 maps each byte to one character, so no byte can fail to decode. Skipping empty parts
    // drops the empty piece after the last newline, so no output at all gives an empty list.
    r.out = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromLatin1(p.readAllStandardError());
    return r;
}

int countContaining(const QStringList& lines, const QString& text) {
    int n = 0;
    // contains() adds 1 or 0, so a line that holds the text twice still counts once.
    for (const QString& l : lines) n += l.contains(text);
    return n;
}

class ProgramRunTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
};

TEST_F(ProgramRunTest, HeadlessReplayPrintsDecodedLinesAndEnds) {
    // Both programs use the same home in turn, so the second one starts on the folders of the
    // first.
    for (const char* program : {"aerotrace", "aerotrace-big"}) {
        SCOPED_TRACE(program);
        const ProgramResult r =
            runProgram(program, {"--headless", "--replay", kRecording, "--speed", "0",
                                 "--exit-at-end", "--print-decoded", "--home", home.path()});
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Every frame of the recording is an extended squitter.
        EXPECT_GT(countContaining(r.out, QStringLiteral("Extended-squitt.")), 400);
        EXPECT_TRUE(QDir(home.path() + "/log").exists());
        EXPECT_TRUE(QDir(home.path() + "/srtm/lupe").exists());
    }
}

TEST_F(ProgramRunTest, EachProgramNamesItselfInItsUsageAndItsComplaints) {
    for (const char* program : {"aerotrace", "aerotrace-big"}) {
        SCOPED_TRACE(program);
        const QString name = QString::fromLatin1(program);
        const ProgramResult help = runProgram(name, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        // front() needs a non-empty list, so the test stops here if nothing was printed.
        ASSERT_FALSE(help.out.isEmpty());
        EXPECT_TRUE(help.out.front().startsWith("usage: " + name + " [options]"))
            << help.out.front().toStdString();

        const ProgramResult wrong = runProgram(name, {"--no-such-option"});
        // A wrong command line gives exit code 2 and puts the usage on standard error, while a
        // requested --help gives 0 and standard output.
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.err.startsWith(name + ": ")) << wrong.err.toStdString();
        EXPECT_TRUE(wrong.err.contains("usage: " + name + " [options]"));
    }
}

TEST_F(ProgramRunTest, PrintDecodedWritesOnlyDecodedLinesToStandardOutput) {
    // One aircraft long enough for its track to be compressed twice: the notes about it go
    // with the other information to standard error.
    QByteArray recording;
    // 1400 frames at half-second steps span 699.5 s, while the latitude climbs from 50.0 to 51.399
    // degrees. That is longer than the two minutes runProgram allows, so the run can pass only
    // because --speed 0 does not keep the recorded pace.
    for (int i = 0; i < 1400; ++i) {
        // Airborne positions are sent in alternating even and odd encodings, and a receiver
        // combines one of each to get an unambiguous position.
        const bool odd = i % 2;
        const auto frame = aerotrace::frames::ExtendedSquitter(
            0x3C6586, 5,
            aerotrace::frames::AirbornePositionMe(11, 35000, 50.0 + i * 0.001, 7.0, odd));
        QByteArray hex;
        // Adding 256 gives three hex digits, and mid(1) cuts the leading 1, which keeps a leading
        // zero: 5 becomes 261, "105", then "05".
        for (int b = 0; b < frame.length; ++b)
            hex += QByteArray::number(frame.data[b] + 256, 16).mid(1);
        recording +=
            QByteArray::number(1700000000.0 + i * 0.5, 'f', 3) + " *" + hex.toUpper() + ";\r\n";
    }
    QFile file(home.filePath(QStringLiteral("long.rec")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(recording);
    // Closing writes out what is still buffered, so the program finds the whole recording.
    file.close();

    const ProgramResult r =
        runProgram("aerotrace-big", {"--headless", "--replay", file.fileName(), "--speed", "0",
                                     "--exit-at-end", "--print-decoded", "--home", home.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Compress Track "))) << r.err.toStdString();
    // The lower bound keeps the loop below from passing on missing output. It leaves room for
    // frames without a line of their own.
    ASSERT_GT(r.out.size(), 1000);
    // A decoded line starts with six upper-case hex digits and a space, as in "3C6586 ". A note
    // that strays into standard output breaks this pattern.
    const QRegularExpression decoded(QStringLiteral("^[0-9A-F]{6} "));
    for (const QString& line : r.out)
        ASSERT_TRUE(decoded.match(line).hasMatch()) << line.toStdString();
}

TEST_F(ProgramRunTest, WithoutPrintDecodedStandardOutputStaysEmpty) {
    const ProgramResult r =
        runProgram("aerotrace", {"--headless", "--replay", kRecording, "--speed", "0",
                                 "--exit-at-end", "--home", home.path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(ProgramRunTest, WindowReplaysTheSameRecording) {
    // With a window, a missing data file is a message box that waits for its OK: give the
    // program empty ones.
    QDir(home.path()).mkpath(QStringLiteral("extra"));
    QDir(home.path()).mkpath(QStringLiteral("ssb1"));
    for (const char* name :
         {"extra/icao24plus.txt", "extra/state_icao24.txt", "extra/world1.txt",
          "extra/GlobalAirportDatabase_dos.txt", "extra/citys.txt", "ssb1/radarsites.txt"}) {
        // Opening for writing is enough to create the empty file, and the destructor closes it.
        QFile file(home.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const ProgramResult r = runProgram("aerotrace", {"--replay", kRecording, "--speed", "0",
                                                     "--exit-at-end", "--home", home.path()});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(ProgramRunTest, MainLogSwitchTakesOnlyItsUpperCaseLetter) {
    struct Case {
        const char* option;
        bool logWritten;
    };
    // Text after the letter is ignored, so /Lxyz acts as /L. The lower-case letter and an
    // unrelated one still give a normal run with exit code 0, just without a log.
    const Case cases[] = {{"/L", true}, {"/Lxyz", true}, {"/l", false}, {"/Q", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Each case gets a folder of its own, or the log written for /L would be counted again in
        // the cases that expect none.
        QTemporaryDir caseHome;
        const ProgramResult r =
            runProgram("aerotrace", {"--headless", "--replay", kRecording, "--speed", "0",
                                     "--exit-at-end", "--home", caseHome.path(), c.option});
        EXPECT_EQ(r.exitCode, 0);
        const QStringList logs =
            QDir(caseHome.path() + "/log").entryList({QStringLiteral("logfile*.txt")}, QDir::Files);
        EXPECT_EQ(logs.size(), c.logWritten ? 1 : 0);
    }
}

TEST_F(ProgramRunTest, TerminationRunsTheShutDown) {
    QProcess p;
    p.setProgram(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace"));
    // A looped recording at its own pace never ends by itself.
    p.setArguments({"--headless", "--replay", kRecording, "--loop", "--print-decoded", "--home",
                    home.path(), "/L"});
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // Wait for the first decoded line: the station is running.
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
    ASSERT_TRUE(out.contains('\n'));
    p.terminate();  // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // Exit code 0 after a normal exit shows that the program handled the signal. The default
    // action of SIGTERM would have ended it as a crash.
    EXPECT_EQ(p.exitCode(), 0);
    // The shut-down closed the main log with the lines decoded so far.
    const QStringList logs =
        QDir(home.path() + "/log").entryList({QStringLiteral("logfile*.txt")}, QDir::Files);
    // Guards logs[0] below.
    ASSERT_EQ(logs.size(), 1);
    QFile log(home.path() + "/log/" + logs[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_GT(log.readAll().count("\r\n"), 2);
}

// Started from a folder without its data files, the windowed program warns of each in a
// message box during start-up. A termination then must still end it, with its settings file.
TEST_F(ProgramRunTest, TerminationEndsAWindowedRunWhileItsMessageBoxesAreOpen) {
    // The copy, its working directory and its home are all in the temporary folder, so the data
    // files of the build tree are not beside it. QFile::copy keeps the permissions, so the copy
    // can be run.
    const QString program = home.filePath("aerotrace");
    ASSERT_TRUE(QFile::copy(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace"), program));
    QProcess p;
    p.setProgram(program);
    p.setWorkingDirectory(home.path());
    p.setArguments({"--home", home.filePath("station")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // Used as a delay: the program is expected to be still running, so a false result is normal
    // and is ignored.
    p.waitForFinished(1500);  // start-up reaches its first message box
    p.terminate();
    // The result is kept so that a hanging program is killed before the assertion leaves the test.
    const bool ended = p.waitForFinished(30000);
    if (!ended) p.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath("station/initfile.txt")));
}

TEST_F(ProgramRunTest, HeadlessClientDecodesWhatTheStationSends) {
    // The test itself plays the station. It listens before the program starts, so the first
    // connection attempt can succeed, and port 0 lets the system choose a free port.
    QTcpServer station;
    ASSERT_TRUE(station.listen(QHostAddress::LocalHost, 0));
    QProcess p;
    p.setProgram(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace"));
    p.setArguments({"--headless", "--print-decoded", "--home", home.path(), "--connect",
                    QStringLiteral("127.0.0.1:%1").arg(station.serverPort())});
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(station.waitForNewConnection(30000));
    // The socket is a child of the server and is deleted with it.
    QTcpSocket* client = station.nextPendingConnection();
    QFile recording(kRecording);
    ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
    QByteArray frames;
    // The part after the last space is the frame without its time stamp. readLine() keeps the line
    // ending, so the frames stay separated on the wire.
    for (int i = 0; i < 20; ++i) frames += recording.readLine().split(' ').last();
    client->write(frames);
    // No event loop runs in this test, so this wait is what sends the buffered bytes.
    ASSERT_TRUE(client->waitForBytesWritten(30000));
    QByteArray out;
    while (!out.contains("Extended-squitt.") && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    EXPECT_TRUE(out.contains("Extended-squitt."));
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("Client: connected"));
}

TEST_F(ProgramRunTest, UnusableStartsAreRefused) {
    // A plain file at the path that the last case names as its home folder, so the folder can not
    // be created there.
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 stands for a wrong command line, 1 for a valid one whose file or folder can not
    // be used.
    const Case cases[] = {
        {{"--headless", "--bogus"}, 2, "unknown option --bogus"},
        {{"--headless", "--speed", "-1", "--replay", kRecording}, 2, "--speed"},
        {{"--headless", "--replay", home.path() + "/none.rec"}, 1, "can not open replay file"},
        {{"--headless", "--home", home.path() + "/file"}, 1, "kann nicht erstellt werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramResult r = runProgram("aerotrace", c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
    }
}

TEST_F(ProgramRunTest, AWindowWithoutADisplayIsRefusedWithTheWayOut) {
    const ProgramResult r = runProgram("aerotrace", {"--home", home.path()}, true);
    // Qt aborts the process when it can not load a platform, so a normal exit shows that the
    // program noticed the missing display beforehand.
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no display to show the window on")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--headless"))) << r.err.toStdString();

    // Without a window the same start needs no display.
    const ProgramResult headless = runProgram("aerotrace",
                                              {"--headless", "--home", home.path(), "--replay",
                                               kRecording, "--speed", "0", "--exit-at-end"},
                                              true);
    EXPECT_FALSE(headless.crashed);
    EXPECT_EQ(headless.exitCode, 0) << headless.err.toStdString();
}

}  // namespace
