#pragma once
// A station on loopback for the server and client tests, peers that connect to it or that it
// connects to, and waiting on the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "station/Station.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/RecordingMessageBox.h"

namespace aerotrace::nettest {

using testsupport::runEventsFor;
using testsupport::waitFor;

// A program that connects to one of the station's servers and keeps what it receives.
class Peer {
  public:
    explicit Peer(int port) {
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received += socket.readAll().toStdString(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    bool waitReceived(std::size_t bytes) {
        return waitFor([&] { return received.size() >= bytes || closed; });
    }
    // Everything received so far, and forgets it.
    std::string take() { return std::exchange(received, std::string()); }

    QTcpSocket socket;
    std::string received;
    bool closed = false;
};

using testsupport::RecordingMessageBox;

class NetTest : public ::testing::Test {
  protected:
    NetTest() { station.outlets.messageBox = &messageBoxes; }

    bool memoHas(std::string_view line) const { return station.memo1.contains(line); }
    bool memoHasPrefix(std::string_view prefix) const {
        for (const auto& l : station.memo1.lines())
            if (l.starts_with(prefix)) return true;
        return false;
    }
    int memoCount(std::string_view line) const {
        int n = 0;
        for (const auto& l : station.memo1.lines()) n += l == line;
        return n;
    }
    // Lets every peer's connection be accepted by the server.
    static bool waitClients(const LineServer& server, int count) {
        return waitFor([&] { return server.clientCount() == count; });
    }

    QTemporaryDir folder;
    Station station{256, folder.path().toStdString() + "/"};
    RecordingMessageBox messageBoxes;
};

}  // namespace aerotrace::nettest
