// The headless station under faults from outside: out of descriptors, full disks, a reader
// that goes away, a feed that is not there yet.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <vector>

namespace {

// A port nobody listens on now.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int countOf(const QByteArray& text, const char* piece) {
    return int(text.count(piece));
}

// The headless station as a child process; descriptorLimit > 0 lowers its descriptor limit
// before it starts.
class Station {
  public:
    Station(const QStringList& args, rlim_t descriptorLimit = 0) {
        process.setProgram(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace"));
        process.setArguments(QStringList{"--headless"} + args);
        if (descriptorLimit > 0)
            process.setChildProcessModifier([descriptorLimit] {
                const rlimit l{descriptorLimit, descriptorLimit};
                ::setrlimit(RLIMIT_NOFILE, &l);
            });
        process.start();
        started = process.waitForStarted();
    }
    ~Station() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Reads standard error until it holds the text; false after limitMs.
    bool waitErr(const char* text, int limitMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!err.contains(text)) {
            if (clock.elapsed() > limitMs || process.state() == QProcess::NotRunning) break;
            process.waitForReadyRead(50);
            err += process.readAllStandardError();
        }
        err += process.readAllStandardError();
        return err.contains(text);
    }
    // Ends it by SIGTERM; its exit code, or -1 when it did not end normally.
    int stop() {
        process.terminate();
        if (!process.waitForFinished(30000)) return -1;
        err += process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
    QByteArray err;
    bool started = false;
};

TEST(ProgramFaults, OutOfDescriptorsTheServerSaysSoOnceAndAcceptsAgainLater) {
    QTemporaryDir home;
    const int port = freePort();
    Station station({"--home", home.path(), "--server-port", QString::number(port), "/S"}, 64);
    ASSERT_TRUE(station.started);
    ASSERT_TRUE(station.waitErr("Server: Server started"));

    // Far more clients than the station has descriptors, all at once.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> clients;
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        clients.push_back(fd);
    }
    ASSERT_TRUE(station.waitErr("## Server: can not accept clients")) << station.err.toStdString();
    station.waitErr("(no such line)", 500);  // a while of failing attempts
    EXPECT_EQ(countOf(station.err, "can not accept clients"), 1) << station.err.toStdString();

    // The clients leave: a new one is accepted and greeted.
    for (int fd : clients) ::close(fd);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, quint16(port));
    QByteArray greeting;
    QElapsedTimer clock;
    clock.start();
    while (!greeting.contains("Welcome") && clock.elapsed() < 30000)
        if (late.waitForReadyRead(100)) greeting += late.readAll();
    EXPECT_EQ(greeting, QByteArray("Server: Welcome to the adsb-server\n\r"));
    EXPECT_EQ(station.stop(), 0);
}

// A recording of one aircraft's identification, a frame every 10 ms from 2015-10-31 23:00:00
// UTC on.
QString writeRecording(const QTemporaryDir& home, int frames) {
    const QString path = home.filePath("flight.rec");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < frames; ++i)
        file.write(QStringLiteral("%1 *8D4840D6202CC371C32CE0576098;\n")
                       .arg(1446332400.0 + i * 0.01, 0, 'f', 2)
                       .toLatin1());
    return path;
}

QByteArray mainLog(const QTemporaryDir& home) {
    const QStringList logs =
        QDir(home.filePath("log")).entryList({QStringLiteral("logfile*.txt")}, QDir::Files);
    if (logs.size() != 1) return {};
    QFile log(home.filePath("log/" + logs[0]));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

TEST(ProgramFaults, ReaderOfDecodedLinesGoingAwayEndsTheStationInOrder) {
    QTemporaryDir home;
    // "aerotrace ... | head -1", the station's exit status passed on.
    QProcess shell;
    shell.start("bash",
                {"-c", "\"$0\" \"$@\" | head -1; exit ${PIPESTATUS[0]}",
                 AEROTRACE_BINARY_DIR "/aerotrace", "--headless", "--home", home.path(), "--replay",
                 writeRecording(home, 2000), "--speed", "0", "--loop", "--print-decoded", "/L"});
    ASSERT_TRUE(shell.waitForFinished(30000)) << "the station went on";
    const QByteArray err = shell.readAllStandardError();
    EXPECT_TRUE(shell.readAllStandardOutput().contains("Extended-squitt."));
    EXPECT_EQ(shell.exitCode(), 0) << "141: killed by SIGPIPE";
    EXPECT_EQ(countOf(err, "standard output closed"), 1) << err.toStdString();
    // The shut-down closed the main log after its last whole line.
    const QByteArray log = mainLog(home);
    EXPECT_GT(log.count("DF17:"), 0);
    EXPECT_TRUE(log.endsWith("\r\n"));
}

TEST(ProgramFaults, MainLogOnAFullDiskIsSaidOnceAndFailsTheRun) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir home;
    // The run lives in the recording's time, so its log's name is known beforehand.
    ASSERT_TRUE(QDir(home.path()).mkpath("log"));
    ASSERT_TRUE(QFile::link("/dev/full", home.filePath("log/logfile-151031-2300.txt")));
    Station station({"--home", home.path(), "--replay", writeRecording(home, 3000), "--speed", "0",
                     "--exit-at-end", "--print-decoded", "/L"});
    ASSERT_TRUE(station.started);
    ASSERT_TRUE(station.process.waitForFinished(60000));
    station.err += station.process.readAllStandardError();
    const QByteArray out = station.process.readAllStandardOutput();
    EXPECT_EQ(station.process.exitCode(), 1);
    EXPECT_EQ(countOf(station.err, "### can not write log file "), 1) << station.err.toStdString();
    EXPECT_TRUE(station.err.contains("No space left on device"));
    EXPECT_EQ(countOf(out, "Extended-squitt."), 3000) << "decoding went on";
}

TEST(ProgramFaults, WithoutAWindowWhatABoxWouldSayIsPrintedOnce) {
    QTemporaryDir home;
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        QStringList args;
        const char* text;
    };
    const Case cases[] = {
        {{"--home", home.path(), "--serial", home.filePath("no-such-port"), "/A"},
         "Can not open the selected COM-port\nPlease check your COM-port-selection"},
        {{"--home", home.filePath("file")}, "kann nicht erstellt werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Station station(c.args);
        ASSERT_TRUE(station.started);
        EXPECT_TRUE(station.waitErr(c.text)) << station.err.toStdString();
        station.waitErr("(no such line)", 300);  // nothing said twice after it
        station.stop();
        EXPECT_EQ(countOf(station.err, c.text), 1) << station.err.toStdString();
    }
}

TEST(ProgramFaults, StationStartedBeforeItsFeedConnectsOnceTheFeedIsUp) {
    QTemporaryDir home;
    const int port = freePort();
    Station station({"--home", home.path(), "--connect", QStringLiteral("127.0.0.1:%1").arg(port)});
    ASSERT_TRUE(station.started);
    ASSERT_TRUE(station.waitErr("Client: Fehler 10061"));
    station.waitErr("(no such line)", 2500);  // attempts go on, silently

    QTcpServer feed;
    ASSERT_TRUE(feed.listen(QHostAddress::LocalHost, quint16(port)));
    EXPECT_TRUE(feed.waitForNewConnection(30000));
    EXPECT_TRUE(station.waitErr("Client: connected"));
    EXPECT_EQ(station.stop(), 0);
    EXPECT_EQ(countOf(station.err, "Client: Fehler"), 1) << station.err.toStdString();
}

}  // namespace
