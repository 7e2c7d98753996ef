// A run of the program without a window reads and saves the settings of its --home folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "tests/support/EventLoopWait.h"

namespace {

using aerotrace::testsupport::waitFor;

// Builds one settings line with the key padded to 30 columns: RAWServerPort has 13 characters and
// gets 17 spaces before the equals sign. The same helper writes the input and checks the output.
QByteArray line(const QByteArray& key, const QByteArray& value) {
    return key + QByteArray(30 - key.size(), ' ') + "= " + value + "\r\n";
}

TEST(HeadlessRun, ReadsAndSavesTheSettingsOfItsHome) {
    QTemporaryDir home;
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe is closed again so that the program can
    // listen on that number.
    probe.listen(QHostAddress::LocalHost, 0);
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    const QString settings = home.path() + "/initfile.txt";
    {
        // The inner block ends the file's life here, which flushes and closes it before the
        // program starts reading.
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line("RAWServerPort", port) + line("RAWServerActive", "1") + line("ViewGrid", "0"));
    }

    QProcess program;
    program.setProgram(QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace"));
    program.setArguments({"--headless", "--home", home.path()});
    program.start();
    ASSERT_TRUE(program.waitForStarted());

    // The RAW-data server of the settings file listens.
    QTcpSocket reader;
    // An attempt made before the server listens is refused and the socket falls back to
    // unconnected, so the next poll tries again. An attempt still under way is left alone.
    const bool listening = waitFor([&] {
        if (reader.state() == QAbstractSocket::ConnectedState) return true;
        if (reader.state() == QAbstractSocket::UnconnectedState)
            reader.connectToHost(QHostAddress::LocalHost, quint16(port.toInt()));
        return false;
    });
    EXPECT_TRUE(listening);

    program.terminate();  // SIGTERM: the shut-down runs as after a close
    ASSERT_TRUE(program.waitForFinished(30000));
    // An unhandled SIGTERM would count as a crash exit, so this shows that the program ended by
    // itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.startsWith("#Aerotrace-InitFile    ")) << saved.left(80).toStdString();
    // The leading CRLF ties the match to the start of a line.
    EXPECT_TRUE(saved.contains("\r\n" + line("RAWServerPort", port)));
    EXPECT_TRUE(saved.contains("\r\n" + line("RAWServerActive", "1")));
    EXPECT_TRUE(saved.contains("\r\n" + line("ViewGrid", "0")));
    EXPECT_TRUE(saved.endsWith("#end of ini-file\r\n"));
    EXPECT_TRUE(QFile::exists(home.path() + "/save/lastpos.pos"));
}

}  // namespace
