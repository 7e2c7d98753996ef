#pragma once
// The RAW-data client: takes raw frames from a remote station over TCP. What the socket
// received goes to the network intake (Intake::netChunkArrived), which cuts it in the text
// or the binary form as StationOptions::netBinary says. A lost connection is tried again
// once a second (Timer2) until it is back or the user stops the client.
//
// The main cycle takes the received bytes itself (takeReceived) right before it cuts them:
// the socket is unbuffered and wakes the program only for a large backlog or the end of the
// connection, so a steady stream costs no wake-up per arriving segment.
#include <QObject>
#include <QTimer>
#include <memory>

#include "station/Outlets.h"

class QTcpSocket;

namespace aerotrace {

class Station;

class RawClient : public QObject, public RawClientOutlet {
    Q_OBJECT
  public:
    static constexpr int kReconnectIntervalMs = 1000;
    // The most one read takes; also the backlog at which the socket wakes the program.
    static constexpr qint64 kReadChunk = 64 * 1024;
    // The most one cycle takes from the socket: some 7,000 frames, all of which the cycle
    // cuts and decodes. What a faster sender sends waits in the socket, and TCP makes the
    // sender wait in turn, instead of the receive buffers dropping it.
    static constexpr qint64 kReadPerCycle = 4 * kReadChunk;

    explicit RawClient(Station& station);
    ~RawClient() override;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // `ToolButton13`, `RAWClientactive1` and the main cycle's limit on the built-in station:
    // starts the client (to the host and port of the network settings) or stops it.
    void RawClientStartStop() override;
    // Opens the socket again unless it is connecting or connected; Timer2 calls it.
    void RawClientReconnect();
    // Hands what the socket received since the last call to the network intake, at most
    // kReadPerCycle and never more than the intake's buffers hold; notices the end of the
    // connection.
    void takeReceived() override;
    // While the cycle rests the socket wakes the program for the first byte that arrives,
    // and the client tells the cycle.
    bool wakeOnArrival(bool on) override;

    // `rawClientActive`: the user wants the client running.
    bool active() const override { return rawClientActive_; }
    // The host in the settings is the built-in remote station.
    bool atDefaultHost() const override;
    bool connected() const;
    // Connecting or connected: the remote port cannot change now.
    bool socketOpen() const;
    // A lost connection is being re-established.
    bool reconnecting() const { return Timer2.isActive(); }
    // A first connection that fails is tried again once a second too, its failure said
    // once: for a station that runs unattended and may start before its feed.
    void setKeepTrying(bool keepTrying) { keepTrying_ = keepTrying; }

    // `ToolButton13`: image 21 stopped, 20 running, 67 while the connection is lost;
    // `RAWClientactive1` is checked while active.
    int toolButtonImage() const { return toolButtonImage_; }

    QTimer Timer2;  // reconnect, 1 s, disabled at start

  signals:
    // The client was started or stopped (Timer1 has been switched to suit already).
    void activeChanged(bool active);
    // Started towards the built-in remote station: its map sets and the view on Prague.
    void defaultHostStarted();
    void toolButtonChanged();

  private:
    void openSocket();
    // SO_RCVLOWAT: a large backlog while the cycle reads every interval, one byte while it
    // rests.
    void setReadThreshold();
    void setToolButtonImage(int image);
    // Socket events.
    void ClientSocketConnect();
    void ClientSocketDisconnect();
    void ClientSocketError(int error);
    enum class ReadResult { AllRead, MoreWaiting, Ended };
    // Reads what was received, up to limit bytes.
    ReadResult ClientSocketRead(qint64 limit);
    // What the intake can take now without dropping any of it, up to kReadPerCycle.
    qint64 readRoom() const;
    void Timer2Timer() { RawClientReconnect(); }

    Station& station_;
    bool rawClientActive_ = false;
    bool keepTrying_ = false;
    bool everConnected_ = false;  // since the client was started
    int toolButtonImage_ = 21;
    QTcpSocket* socket_ = nullptr;   // created at the first start
    std::unique_ptr<char[]> chunk_;  // one read, reused
    bool wakeCycle_ = false;         // the resting cycle wants to hear of arriving bytes
};

}  // namespace aerotrace
