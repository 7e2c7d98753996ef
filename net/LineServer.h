#pragma once
// The one service shape of both TCP servers: listening on every interface, the clients in the
// order they connected, the same bytes to every client, and a bound on each client's unsent
// output, so a client that stays behind is dropped alone and the others and the decoder go on.
// Client input is never used: it is thrown away as it arrives.
//
// Lines are gathered and leave together: the main cycle flushes them once its frames are
// decoded, so every client gets one write per cycle instead of one per line; lines sent
// outside the cycle leave on the next pass of the event loop.
#include <QObject>
#include <QTimer>
#include <string>
#include <string_view>
#include <utility>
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
    // Gathered lines past this size leave at once rather than at the flush.
    static constexpr std::size_t kGatherBytes = 64 * 1024;
    // Connections the system may hold waiting to be accepted: a busy station sees hundreds
    // of clients connect at once (the system caps it at its own limit).
    static constexpr int kListenBacklog = 4096;
    // While accepting fails (the program is out of descriptors), it is tried again this
    // often: a client that leaves frees one.
    static constexpr int kAcceptRetryMs = 50;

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

    // Asked for every frame, so kept here: a listening server stops only when closed.
    bool isListening() const;
    int port() const;  // the port listened on; 0 while stopped
    int clientCount() const { return int(clients_.size()); }
    // No line waits to be flushed and no client has bytes waiting to leave.
    bool allSent() const;

    // Gathers the bytes for every client connected now. Never waits.
    void sendToAll(std::string_view bytes);
    // Hands what was gathered to every client, in the order they connected; a client past
    // kMaxUnsentBytes is disconnected. Ends a flush hold.
    void flush();
    // The caller flushes before it returns to the event loop (the main cycle does): lines
    // gathered until then need no timer of their own, whose start and stop would cost more
    // than the cycle's writes.
    void holdFlush() { flushHeld_ = true; }

  signals:
    void listeningChanged(bool listening);
    void clientCountChanged(int clients);

  private:
    void acceptClients();
    // Accepting failed and Qt paused the listening socket: say so once and try again soon.
    void acceptFailed();
    void reportAcceptFailure(int code, const std::string& reason);
    // After accepting: with no descriptor left for the next client, pauses accepting
    // until one is free.
    void pauseWhileOutOfDescriptors();
    void retryAccepting();
    void clientDisconnected(QTcpSocket* client);
    void clientError(int error);
    // Takes the client off the list, writes the disconnect line and closes it.
    void removeClient(QTcpSocket* client);
    void memo(std::string_view text);

    Station& station_;
    std::string prefix_;
    std::string greeting_;
    QTcpServer* server_ = nullptr;  // created at the first listen
    bool listening_ = false;
    std::vector<QTcpSocket*> clients_;
    // Found by one flush, removed after it; true for a client that stayed behind.
    std::vector<std::pair<QTcpSocket*, bool>> dropped_;
    std::string gathered_;                // lines not yet handed to the clients
    QTimer flushSoon_;                    // flushes lines sent outside the main cycle
    QTimer acceptRetry_;                  // resumes accepting after a failure
    bool acceptFailureReported_ = false;  // in this listening session
    bool flushHeld_ = false;
    std::string memoLine_;
};

}  // namespace aerotrace
