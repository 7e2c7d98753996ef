// The headless station under faults from outside: out of descriptors, full disks, a reader
// that goes away, a feed that is not there yet.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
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

}  // namespace
