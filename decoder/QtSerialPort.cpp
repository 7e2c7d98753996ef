// The decoder port on QSerialPort.
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <chrono>

#include "decoder/SerialPort.h"

namespace aerotrace {

namespace {

class QtSerialPort final : public SerialPort {
  public:
    ~QtSerialPort() override { close(); }

    bool open(const SerialPortSettings& settings) override {
        close();
        // Created on first use: a QSerialPort needs the thread's event dispatcher.
        if (!port_) {
            port_ = std::make_unique<QSerialPort>();
            QObject::connect(port_.get(), &QSerialPort::errorOccurred,
                             [this](QSerialPort::SerialPortError e) { portError(e); });
        }
        lostReported_ = false;
        name_ = settings.name;
        port_->setPortName(QString::fromStdString(settings.name));
        port_->setReadBufferSize(kReceiveBufferBytes);
        if (!port_->open(QIODevice::ReadWrite)) {
            error_ = port_->errorString().toStdString();
            return false;
        }
        const bool handshake = settings.flow == FlowControl::RtsCtsHandshake;
        const bool ok =
            port_->setBaudRate(settings.baudRate) && port_->setDataBits(QSerialPort::Data8) &&
            port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
            port_->setFlowControl(handshake ? QSerialPort::HardwareControl
                                            : QSerialPort::NoFlowControl);
        if (!ok) {
            error_ = port_->errorString().toStdString();
            port_->close();
            return false;
        }
        // Without the handshake both lines stay inactive; with it the port drives RTS itself.
        if (!handshake) {
            port_->setDataTerminalReady(false);
            port_->setRequestToSend(false);
        }
        return true;
    }

    void close() override {
        if (port_ && port_->isOpen()) {
            clearBuffers();
            port_->close();
        }
    }

    bool isOpen() const override { return port_ && port_->isOpen(); }

    int64_t bytesWaiting() override {
        if (!isOpen()) return 0;
        // Takes what the system holds into the port's buffer, also when no event loop runs.
        if (port_->bytesAvailable() < kReceiveBufferBytes) port_->waitForReadyRead(0);
        return isOpen() ? port_->bytesAvailable() : 0;
    }

    int64_t read(char* out, int64_t max) override {
        if (!isOpen() || max <= 0) return 0;
        const int64_t n = port_->read(out, max);
        return n < 0 ? 0 : n;
    }

    int64_t readWithTimeout(char* out, int64_t max, int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int64_t got = 0;
        while (isOpen() && got < max) {
            got += read(out + got, max - got);
            if (got >= max) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) break;
            if (!port_->waitForReadyRead(static_cast<int>(left))) {
                if (Clock::now() >= deadline) break;
            }
        }
        return got;
    }

    int64_t write(std::string_view bytes) override {
        if (!isOpen()) return 0;
        const int64_t n = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (n > 0) port_->waitForBytesWritten(kReadTimeoutMs * 10);
        return n < 0 ? 0 : n;
    }

    // Waiting input is dropped. Output is never held here (write() returns once the bytes
    // are with the system), and flushing the system's output queue would throw away the
    // last command while it is still on its way: the Beast switches follow each other
    // without a pause, and on a pseudo-terminal a flush discards what the far end has not
    // read yet.
    void clearBuffers() override {
        if (isOpen()) port_->clear(QSerialPort::Input);
    }

    void waitMs(int ms) override {
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    }

    std::string errorText() const override { return error_; }

  private:
    void portError(QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError) return;
        error_ = port_->errorString().toStdString();
        // A read error on a serial line means the device is gone (a pulled USB adapter
        // reads as the end of the file): close now, so nothing reads a dead descriptor again.
        if ((e != QSerialPort::ResourceError && e != QSerialPort::ReadError) || lostReported_)
            return;
        lostReported_ = true;
        if (port_->isOpen()) port_->close();
        // The system's text is of no help here (a hang-up leaves a stale error number).
        if (onLost) onLost(name_);
    }

    std::unique_ptr<QSerialPort> port_;
    std::string name_;  // as opened: a name or a path
    std::string error_;
    bool lostReported_ = false;
};

}  // namespace

std::vector<std::string> listSerialPorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    return names;
}

std::unique_ptr<SerialPort> makeSystemSerialPort() {
    return std::make_unique<QtSerialPort>();
}

}  // namespace aerotrace
