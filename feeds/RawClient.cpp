#include "feeds/RawClient.h"

#include <sys/socket.h>

#include <QTcpSocket>
#include <algorithm>

#include "net/SocketErrorCode.h"
#include "station/Station.h"

namespace aerotrace {

RawClient::RawClient(Station& station)
    : station_(station), chunk_(std::make_unique<char[]>(std::size_t(kReadChunk))) {
    Timer2.setInterval(kReconnectIntervalMs);
    connect(&Timer2, &QTimer::timeout, this, &RawClient::Timer2Timer);
}

RawClient::~RawClient() {
    // The socket's last signals must not reach a half-destroyed client.
    if (socket_) socket_->disconnect(this);
}

bool RawClient::atDefaultHost() const {
    return station_.network.clientHost == station_.network.defaultClientHost;
}

bool RawClient::connected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool RawClient::socketOpen() const {
    return socket_ && socket_->state() != QAbstractSocket::UnconnectedState;
}

void RawClient::RawClientStartStop() {
    if (rawClientActive_) {
        rawClientActive_ = false;
        if (socket_) {
            // A connected socket reports "Client: disconnect" as it closes; one that is
            // still trying to connect closes silently, so say it here.
            const bool wasConnected = connected();
            socket_->abort();
            if (!wasConnected) station_.memo1.add("Client: disconnect");
        }
        setToolButtonImage(21);
        // The cycle keeps running only for a decoder that delivers frames.
        station_.cycle.enableTimer1(station_.decoderLink.decoderMode() > 1);
        Timer2.stop();
        emit activeChanged(false);
        return;
    }
    rawClientActive_ = true;
    everConnected_ = false;
    openSocket();
    setToolButtonImage(20);
    station_.cycle.enableTimer1(true);
    emit activeChanged(true);
    const NetworkSettings& net = station_.network;
    station_.logs.writeLnLog("RAW-data from " + net.clientHost +
                             "   port: " + std::to_string(net.clientPort));
    if (atDefaultHost()) {
        emit defaultHostStarted();
        station_.view.gotoPrague1Click();
    }
}

void RawClient::RawClientReconnect() {
    if (socketOpen()) return;  // an attempt is under way, or the connection stands
    openSocket();
}

void RawClient::openSocket() {
    if (!socket_) {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &RawClient::ClientSocketConnect);
        connect(socket_, &QTcpSocket::disconnected, this, &RawClient::ClientSocketDisconnect);
        // The cycle reads; without it running (the client being stopped) read here.
        connect(socket_, &QTcpSocket::readyRead, this, [this] {
            if (!station_.cycle.timer1Enabled())
                takeReceived();
            else if (wakeCycle_)
                station_.cycle.inputArrived();
        });
        connect(socket_, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError e) { ClientSocketError(int(e)); });
    }
    if (socket_->state() != QAbstractSocket::UnconnectedState) return;
    const NetworkSettings& net = station_.network;
    const int port = net.clientPort >= 0 && net.clientPort <= 65535 ? net.clientPort : 0;
    // Unbuffered: a read takes the bytes straight from the system.
    socket_->connectToHost(
        QString::fromLatin1(net.clientHost.data(), qsizetype(net.clientHost.size())), quint16(port),
        QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void RawClient::setToolButtonImage(int image) {
    toolButtonImage_ = image;
    emit toolButtonChanged();
}

void RawClient::ClientSocketConnect() {
    // Frames should reach the station as they come, not wait for the next full segment.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The socket signals readable data only from this backlog on (the end of the
    // connection always), so a steady stream waits for the cycle without waking it.
    setReadThreshold();
    if (Timer2.isActive()) {
        station_.memo1.add(everConnected_ ? "Client: reconnected" : "Client: connected");
        Timer2.stop();
        setToolButtonImage(20);
    } else {
        station_.memo1.add("Client: connected");
    }
    everConnected_ = true;
}

void RawClient::ClientSocketDisconnect() {
    // Nothing more follows what the station sent before it went: cut its last frames now,
    // which the cutter otherwise keeps until more bytes arrive (the next connection's, with
    // their arrival time), and drop a frame it left half sent. What still waits in the
    // socket is read, cut and decoded in turns, so none of it overflows the buffers.
    Intake& intake = station_.intake;
    if (socket_->isOpen()) {
        while (ClientSocketRead(readRoom()) == ReadResult::MoreWaiting) {
            CutResult cut = intake.WorkoffNet();
            for (; cut == CutResult::RingFull; cut = intake.cutNet()) station_.decoder.Decode();
        }
    }
    intake.WorkoffNet();
    while (intake.flushNet() == CutResult::RingFull) station_.decoder.Decode();
    if (rawClientActive_) {
        station_.memo1.add("Client: lost connection");
        Timer2.start();
        setToolButtonImage(67);
    } else {
        station_.memo1.add("Client: disconnect");
    }
}

void RawClient::ClientSocketError(int error) {
    // The remote station closing its end is a lost connection, reported by the disconnect.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    // Each failed reconnect attempt would repeat the same line once a second.
    if (Timer2.isActive()) return;
    station_.memo1.add("Client: Fehler " + std::to_string(socketErrorCode(
                                               static_cast<QAbstractSocket::SocketError>(error))));
    // A station started before its feed waits for it as for a lost one.
    if (keepTrying_ && rawClientActive_ && !everConnected_ && !connected()) {
        Timer2.start();
        setToolButtonImage(67);
    }
}

void RawClient::setReadThreshold() {
    const int backlog = wakeCycle_ ? 1 : int(kReadChunk);
    setsockopt(int(socket_->socketDescriptor()), SOL_SOCKET, SO_RCVLOWAT, &backlog, sizeof backlog);
}

bool RawClient::wakeOnArrival(bool on) {
    if (wakeCycle_ == on) return true;
    wakeCycle_ = on;
    // Not connected: the connection, when it comes, starts with the threshold that fits.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) setReadThreshold();
    return true;
}

void RawClient::takeReceived() {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    if (ClientSocketRead(readRoom()) != ReadResult::Ended) return;
    // An unbuffered socket learns of the end by the failed read, without a signal.
    ClientSocketError(int(socket_->error()));
    ClientSocketDisconnect();
}

qint64 RawClient::readRoom() const {
    const Intake& intake = station_.intake;
    const std::size_t held = intake.netIn.size() + intake.netRx.text.size();
    if (held >= Intake::kBufferLimit) return 0;
    return std::min(kReadPerCycle, qint64(Intake::kBufferLimit - held));
}

RawClient::ReadResult RawClient::ClientSocketRead(qint64 limit) {
    while (limit > 0) {
        const qint64 want = std::min(limit, kReadChunk);
        const qint64 got = socket_->read(chunk_.get(), want);
        if (got < 0) return ReadResult::Ended;
        if (got > 0)
            station_.intake.netChunkArrived(std::string_view(chunk_.get(), std::size_t(got)));
        // A short read took all there was.
        if (got < want) return ReadResult::AllRead;
        limit -= got;
    }
    return ReadResult::MoreWaiting;
}

}  // namespace aerotrace
