#pragma once
// The one service shape of both TCP servers: listening on every interface, the clients in the
// order they connected, the same bytes to every client, and a bound on each client's unsent
// output, so a client that stays behind is dropped alone and the others and the decoder go on.
// Client input is never read: it is thrown away as it arrives.
#include <QObject>
#include <string>
#include <string_view>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace aerotrace {

class Station;

class LineServer : public QObject {
    Q_OBJECT
  public:
    // A client with more unsent bytes than this is disconnected.
    static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;

    // memoPrefix starts every Memo1 line of this server ("Server: ", "RAW-Server: ");
    // greeting goes to each new client as it stands (empty: none).
    LineServer(Station& station, std::string memoPrefix, std::string greeting);
    ~LineServer() override;
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Starts listening on the port on every interface. When the port cannot be listened on,
    // tells the user (message box and Memo1) and stays stopped.
    bool listen(int port);
    // Stops listening and disconnects every client.
    void close();

    bool isListening() const;
    int port() const;  // the port listened on; 0 while stopped
    int clientCount() const { return int(clients_.size()); }
    // No client has bytes waiting to leave.
    bool allSent() const;

    // Queues the bytes for every client, in the order they connected. Never waits: the event
    // loop writes them out, and a client past kMaxUnsentBytes is disconnected.
    void sendToAll(std::string_view bytes);

  signals:
    void listeningChanged(bool listening);
    void clientCountChanged(int clients);

  private:
    void acceptClients();
    void clientDisconnected(QTcpSocket* client);
    void clientError(int error);
    // Takes the client off the list, writes the disconnect line and closes it.
    void removeClient(QTcpSocket* client);
    void memo(std::string_view text);

    Station& station_;
    std::string prefix_;
    std::string greeting_;
    QTcpServer* server_ = nullptr;  // created at the first listen
    std::vector<QTcpSocket*> clients_;
    std::vector<QTcpSocket*> tooSlow_;  // found by one sendToAll, dropped after it
    std::string memoLine_;
};

}  // namespace aerotrace
