#include "net/LineServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/SocketErrorCode.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// Whether the program could open one more descriptor now (the next client's): a copy of
// one it has open (the listening socket) is made and closed again.
bool descriptorFree(qintptr open) {
    const int probe = ::fcntl(int(open), F_DUPFD_CLOEXEC, 0);
    if (probe < 0) return errno != EMFILE && errno != ENFILE;
    ::close(probe);
    return true;
}

// Hands bytes to a client. While nothing of the client's waits in its socket, they go
// straight to the system: a QTcpSocket would keep them and send them on a later pass of the
// event loop, waking the program once more for every write. Only what the system cannot
// take now is left to the socket, which sends it when the client is ready. False when the
// connection broke.
bool writeThrough(QTcpSocket* client, const char* data, qint64 size) {
    if (client->bytesToWrite() == 0 && client->socketDescriptor() >= 0) {
        ssize_t sent;
        do
            sent = ::send(int(client->socketDescriptor()), data, std::size_t(size),
                          MSG_DONTWAIT | MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (sent > 0) {
            data += sent;
            size -= sent;
        }
    }
    return size == 0 || client->write(data, size) >= 0;
}

}  // namespace

LineServer::LineServer(Station& station, std::string memoPrefix, std::string greeting)
    : station_(station), prefix_(std::move(memoPrefix)), greeting_(std::move(greeting)) {
    flushSoon_.setSingleShot(true);
    flushSoon_.setInterval(0);
    connect(&flushSoon_, &QTimer::timeout, this, &LineServer::flush);
    acceptRetry_.setSingleShot(true);
    acceptRetry_.setInterval(kAcceptRetryMs);
    connect(&acceptRetry_, &QTimer::timeout, this, &LineServer::retryAccepting);
}

LineServer::~LineServer() {
    // The sockets die with their server below; their last signals must not reach this
    // half-destroyed object.
    for (QTcpSocket* client : clients_) client->disconnect(this);
    if (server_) server_->disconnect(this);
}

bool LineServer::listen(int port) {
    if (isListening()) return true;
    if (!server_) {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &LineServer::acceptClients);
        connect(server_, &QTcpServer::acceptError, this, &LineServer::acceptFailed);
        server_->setListenBacklogSize(kListenBacklog);
    }
    std::string failure;
    if (port < 0 || port > 65535) {
        failure = prefix_ + "cannot listen on port " + std::to_string(port) + " - invalid port";
    } else if (!server_->listen(QHostAddress::Any, quint16(port))) {
        failure = prefix_ + "cannot listen on port " + std::to_string(port) + " - socket error " +
                  std::to_string(socketErrorCode(server_->serverError())) + " (" +
                  server_->errorString().toStdString() + ")";
    }
    if (!failure.empty()) {
        station_.memo1.add("## " + failure);
        station_.outlets.messageBox->warning(failure);
        return false;
    }
    listening_ = true;
    acceptFailureReported_ = false;
    emit listeningChanged(true);
    return true;
}

void LineServer::close() {
    if (!server_) return;
    const bool wasListening = listening_;
    listening_ = false;
    acceptRetry_.stop();
    server_->close();
    while (!clients_.empty()) removeClient(clients_.front());
    if (wasListening) emit listeningChanged(false);
}

bool LineServer::isListening() const {
    return listening_;
}

int LineServer::port() const {
    return isListening() ? int(server_->serverPort()) : 0;
}

bool LineServer::allSent() const {
    return gathered_.empty() &&
           std::all_of(clients_.begin(), clients_.end(),
                       [](const QTcpSocket* c) { return c->bytesToWrite() == 0; });
}

void LineServer::sendToAll(std::string_view bytes) {
    if (clients_.empty()) return;
    gathered_.append(bytes);
    if (gathered_.size() >= kGatherBytes)
        flush();
    else if (!flushHeld_ && !flushSoon_.isActive())
        flushSoon_.start();
}

void LineServer::flush() {
    flushHeld_ = false;
    if (flushSoon_.isActive()) flushSoon_.stop();
    if (gathered_.empty()) return;
    const auto size = qint64(gathered_.size());
    for (QTcpSocket* client : clients_) {
        if (client->bytesToWrite() + size > kMaxUnsentBytes)
            dropped_.push_back({client, true});
        else if (!writeThrough(client, gathered_.data(), size))
            dropped_.push_back({client, false});  // the connection broke under the write
    }
    gathered_.clear();  // keeps its capacity for the next cycle
    for (const auto& [client, tooSlow] : dropped_) {
        if (tooSlow) memo("client too slow - disconnected");
        removeClient(client);
    }
    dropped_.clear();
}

void LineServer::acceptClients() {
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        // Lines must leave in the cycle that decoded their frame, not wait for more to come.
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(client, &QTcpSocket::readyRead, this,
                [client] { client->skip(client->bytesAvailable()); });
        connect(client, &QTcpSocket::disconnected, this,
                [this, client] { clientDisconnected(client); });
        connect(client, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError e) { clientError(int(e)); });
        clients_.push_back(client);
        memo("new Client connected");
        if (!greeting_.empty()) writeThrough(client, greeting_.data(), qint64(greeting_.size()));
        emit clientCountChanged(clientCount());
    }
    pauseWhileOutOfDescriptors();
}

void LineServer::acceptFailed() {
    reportAcceptFailure(socketErrorCode(server_->serverError()),
                        server_->errorString().toStdString());
    acceptRetry_.start();
}

void LineServer::reportAcceptFailure(int code, const std::string& reason) {
    if (acceptFailureReported_) return;
    acceptFailureReported_ = true;
    station_.memo1.add("## " + prefix_ + "can not accept clients - socket error " +
                       std::to_string(code) + " (" + reason + ")");
}

void LineServer::pauseWhileOutOfDescriptors() {
    if (descriptorFree(server_->socketDescriptor())) return;
    // Qt does not always notice: accepting would fail, and a paused listening socket may
    // stay paused. Wait here until a client leaves.
    server_->pauseAccepting();
    reportAcceptFailure(socketErrorCode(QAbstractSocket::SocketResourceError),
                        std::strerror(EMFILE));
    acceptRetry_.start();
}

void LineServer::retryAccepting() {
    if (!listening_) return;
    if (!descriptorFree(server_->socketDescriptor())) {
        acceptRetry_.start();
        return;
    }
    server_->resumeAccepting();
}

void LineServer::clientDisconnected(QTcpSocket* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) return;
    removeClient(client);
}

void LineServer::clientError(int error) {
    // A client closing its end is the ordinary end of a connection, reported by the
    // disconnect line alone.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    memo("Client-error " +
         std::to_string(socketErrorCode(static_cast<QAbstractSocket::SocketError>(error))));
}

void LineServer::removeClient(QTcpSocket* client) {
    const auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return;
    clients_.erase(it);
    client->disconnect(this);
    client->abort();
    client->deleteLater();
    memo("client disconnected - Sockets: " + std::to_string(clients_.size()));
    emit clientCountChanged(clientCount());
}

void LineServer::memo(std::string_view text) {
    memoLine_.assign(prefix_);
    memoLine_.append(text);
    station_.memo1.add(memoLine_);
}

}  // namespace aerotrace
