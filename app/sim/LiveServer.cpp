/*
 * Serves simulated traffic over TCP in step with the wall clock. Each timer tick asks the model
 * for what is due; the model calls back into frame and truth, which gather the tick's frames in
 * one chunk and feed the optional files. The chunk then goes to the connected clients, and one
 * that lets too much output pile up is dropped. After a stop request or at the end time, a last
 * tick runs the model, stops the timer and emits finished.
 */
#include "app/sim/LiveServer.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace aerotrace::sim {
namespace {

constexpr double kTickHz = 12e6;  // the binary form's time tags count 12 MHz ticks
constexpr uint64_t kTickMask = (uint64_t(1) << 48) - 1;

}  // namespace

LiveServer::LiveServer(TrafficModel& model, bool binary, double startUnix, double endUnix,
                       RecordingFile* recording, TruthFile* truth)
    : model_(model),
      binary_(binary),
      start_(startUnix),
      end_(endUnix),
      recording_(recording),
      truth_(truth) {
    connect(&server_, &QTcpServer::newConnection, this, &LiveServer::onNewConnection);
    connect(&timer_, &QTimer::timeout, this, &LiveServer::tick);
    timer_.setTimerType(Qt::PreciseTimer);
    chunk_.reserve(1 << 16);
}

LiveServer::~LiveServer() {
    for (Client& c : clients_) {
        // Cut the signals first: abort can emit disconnected, and dropClient would then erase from
        // the list this loop is walking.
        c.socket->disconnect(this);
        c.socket->abort();
        delete c.socket;
    }
}

double LiveServer::wallClockUnix() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool LiveServer::listen(int port, std::string& error) {
    if (server_.listen(QHostAddress::Any, quint16(port))) return true;
    error = "can not listen on port " + std::to_string(port) + ": " +
            server_.errorString().toStdString();
    return false;
}

void LiveServer::start() {
    timer_.start(kTickMs);
}

void LiveServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // An IPv4 peer of the dual-stack listener shows as ::ffff:a.b.c.d; name it a.b.c.d.
        bool v4 = false;
        const quint32 ip4 = socket->peerAddress().toIPv4Address(&v4);
        const QString host = v4 ? QHostAddress(ip4).toString() : socket->peerAddress().toString();
        Client client{socket, host.toStdString() + ":" + std::to_string(socket->peerPort())};
        std::fprintf(stderr, "aerotrace-sim: client %s connected\n", client.name.c_str());
        // What a client sends is of no interest; read it so it does not pile up.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this,
                [this, socket] { dropClient(socket, "gone"); });
        clients_.push_back(std::move(client));
    }
}

void LiveServer::dropClient(QTcpSocket* socket, const char* why) {
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        if (clients_[i].socket != socket) continue;
        std::fprintf(stderr, "aerotrace-sim: client %s %s after %lld frames\n",
                     clients_[i].name.c_str(), why, static_cast<long long>(clients_[i].frames));
        clients_.erase(clients_.begin() + std::ptrdiff_t(i));
        // The caller may abort the socket next; without this its disconnected signal would come
        // back here.
        socket->disconnect(this);
        // Deleted later, not now, because this can run inside one of the socket's own signals and
        // tick still uses the pointer after the call.
        socket->deleteLater();
        return;
    }
}

void LiveServer::frame(double unixTime, const frames::Frame& frame, uint8_t signal) {
    if (binary_) {
        // Time tags count from start_: 1.5 s after it is tick 18000000. The mask keeps 48 bits, so
        // the count wraps after about 271 days.
        const uint64_t ticks = uint64_t(std::llround((unixTime - start_) * kTickHz)) & kTickMask;
        AppendBinaryFrame(chunk_, frame, ticks, signal);
    } else {
        AppendTextFrame(chunk_, frame);
    }
    ++chunkFrames_;
    if (recording_) recording_->add(unixTime, frame);
}

void LiveServer::truth(double unixTime, const std::vector<Aircraft>& aircraft) {
    if (truth_) truth_->write(unixTime, aircraft);
}

void LiveServer::tick() {
    double now = wallClockUnix();
    const bool ending = stopRequested_ || (end_ > 0 && now >= end_);
    // A late tick must not send traffic from after the end.
    if (end_ > 0 && now > end_) now = end_;
    chunk_.clear();
    chunkFrames_ = 0;
    // Calls frame and truth before it returns. Events at exactly now wait for the next call, and
    // if the clock is set back nothing is sent until it has caught up.
    model_.runUntil(now, *this, truth_ != nullptr);
    // Counts a frame once, however many clients get it, and even when none is connected.
    framesSent_ += chunkFrames_;
    if (!chunk_.empty()) {
        // Copy the list: a client dropped while writing leaves it.
        std::vector<QTcpSocket*> sockets;
        sockets.reserve(clients_.size());
        for (const Client& c : clients_) sockets.push_back(c.socket);
        for (QTcpSocket* socket : sockets) {
            socket->write(chunk_.data(), qint64(chunk_.size()));
            // Look the client up again by its socket: if the write has dropped it, there is
            // nothing left to count.
            for (Client& c : clients_)
                if (c.socket == socket) c.frames += chunkFrames_;
            if (socket->bytesToWrite() > kMaxUnsentBytes) {
                dropClient(socket, "does not read: disconnected");
                socket->abort();
            }
        }
    }
    if (ending) {
        timer_.stop();
        // Hand every client what it has been sent before closing; a client that does not
        // read gets a second at most.
        for (const Client& c : clients_) {
            while (c.socket->bytesToWrite() > 0 && c.socket->waitForBytesWritten(1000)) {
            }
            c.socket->disconnectFromHost();
        }
        emit finished();
    }
}

}  // namespace aerotrace::sim
