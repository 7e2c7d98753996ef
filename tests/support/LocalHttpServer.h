#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: each path answers in a way the test
// sets (a file, an error status, a reply cut short, or silence), and every request path is
// recorded. It runs on the test's thread, served by the event loop that the download waits in.
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <string>
#include <vector>

namespace aerotrace::testsupport {

class LocalHttpServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::size_t cutAfter = std::string::npos;  // close after this many body bytes
        bool silent = false;                       // never answer at all
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead,
                                 [this, socket] { readRequest(socket); });
            }
        });
    }

    void serve(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }
    // "http://127.0.0.1:<port>" and the path.
    std::string address(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    void readRequest(QTcpSocket* socket) {
        QByteArray& head = pending_[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n")) return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const std::string path = requestLine.size() > 1 ? requestLine[1].toStdString() : "";
        pending_.erase(socket);
        requests_.push_back(path);
        const auto found = answers_.find(path);
        const Answer answer = found != answers_.end() ? found->second : Answer{404, "missing"};
        if (answer.silent) return;
        std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\n" +
                            "Content-Length: " + std::to_string(answer.body.size()) +
                            "\r\nConnection: close\r\n\r\n" +
                            answer.body.substr(0, answer.cutAfter);
        socket->write(reply.data(), qint64(reply.size()));
        socket->disconnectFromHost();  // after the bytes have left
    }

    QTcpServer server_;
    std::map<std::string, Answer> answers_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<std::string> requests_;
};

}  // namespace aerotrace::testsupport
