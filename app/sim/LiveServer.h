#pragma once
// The simulator as a RAW-data station: every connected client gets the frames of the traffic
// as they are sent, in the text or the binary form, paced by the wall clock.
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/FrameOutput.h"
#include "app/sim/TrafficModel.h"

class QTcpSocket;

namespace aerotrace::sim {

class LiveServer : public QObject, private TrafficSink {
    Q_OBJECT
  public:
    // A client whose unsent output passes this is not reading: it is disconnected.
    static constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;
    static constexpr int kTickMs = 10;

    // startUnix: the model's start; endUnix: when to stop (0 = never). recording and truth
    // may be null.
    LiveServer(TrafficModel& model, bool binary, double startUnix, double endUnix,
               RecordingFile* recording, TruthFile* truth);
    ~LiveServer() override;

    // Listens on every interface. False with a message when the port can not be had.
    bool listen(int port, std::string& error);
    quint16 port() const { return server_.serverPort(); }
    void start();
    // Stops at the next tick (safe to call from a flag set by a signal handler's owner).
    void requestStop() { stopRequested_ = true; }

    int64_t framesSent() const { return framesSent_; }
    static double wallClockUnix();

  signals:
    void finished();

  private slots:
    void onNewConnection();
    void tick();

  private:
    struct Client {
        QTcpSocket* socket;
        std::string name;
        int64_t frames = 0;
    };

    void frame(double unixTime, const frames::Frame& frame, uint8_t signal) override;
    void truth(double unixTime, const std::vector<Aircraft>& aircraft) override;
    void dropClient(QTcpSocket* socket, const char* why);

    TrafficModel& model_;
    bool binary_;
    double start_, end_;
    RecordingFile* recording_;
    TruthFile* truth_;
    QTcpServer server_;
    QTimer timer_;
    std::vector<Client> clients_;
    std::string chunk_;  // the frames of one tick, reused
    int64_t chunkFrames_ = 0;
    int64_t framesSent_ = 0;
    bool stopRequested_ = false;
};

}  // namespace aerotrace::sim
