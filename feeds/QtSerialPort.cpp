// The decoder port on QSerialPort.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>

#include "feeds/SerialPort.h"

namespace aerotrace {

namespace {

// QSerialPort opens and sets up the port (rates, flow control, the modem lines) and closes
// it; the bytes go through its descriptor here. Left to itself, QSerialPort wakes the
// program for every few hundred bytes a fast decoder sends, only to move them into its own
// buffer; the main cycle reads every 16 ms anyway, so its read notifier stays off and the
// descriptor is read when the link asks for bytes. Only while the cycle rests does a
// notifier of its own watch the descriptor, for the first byte that ends the rest.
class QtSerialPort final : public SerialPort {
  public:
    QtSerialPort() {
        lineCheck_.setInterval(kLineCheckMs);
        QObject::connect(&lineCheck_, &QTimer::timeout, [this] { lineAlive(); });
    }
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
        descriptor_ = int(port_->handle());
        quietReads();
        readable_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
        readable_->setEnabled(false);
        QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { arrived(); });
        lineCheck_.start();
        return true;
    }

    void close() override {
        lineCheck_.stop();
        readable_.reset();
        if (port_ && port_->isOpen()) {
            clearBuffers();
            port_->close();
        }
        descriptor_ = -1;
    }

    bool isOpen() const override { return port_ && port_->isOpen(); }

    int64_t bytesWaiting() override {
        if (!lineAlive()) return 0;
        int inSystem = 0;
        if (ioctl(descriptor_, FIONREAD, &inSystem) < 0) inSystem = 0;
        return std::min<int64_t>(port_->bytesAvailable() + inSystem, kReceiveBufferBytes);
    }

    int64_t read(char* out, int64_t max) override {
        if (!isOpen() || max <= 0) return 0;
        int64_t got = 0;
        // Bytes QSerialPort took itself (while waiting for a write to finish, say) come first.
        if (port_->bytesAvailable() > 0) {
            got = std::max<int64_t>(port_->read(out, max), 0);
            quietReads();  // reading through QSerialPort switched its notifier on again
        }
        // A terminal hands its reader at most 4 kB at a time; once that is taken, the next
        // read moves up what waits behind it. So read on until nothing is left.
        while (got < max) {
            const ssize_t n = ::read(descriptor_, out + got, std::size_t(max - got));
            if (n > 0) {
                got += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Nothing waits (0 from a raw line, or "would block"), or the line failed.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) lost();
            break;
        }
        return got;
    }

    int64_t readWithTimeout(char* out, int64_t max, int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int64_t got = 0;
        while (isOpen() && got < max) {
            got += read(out + got, max - got);
            if (got >= max || !isOpen()) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) break;
            if (!waitFor(POLLIN, int(left))) break;
        }
        return got;
    }

    int64_t write(std::string_view bytes) override {
        if (!isOpen()) return 0;
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
        std::size_t sent = 0;
        while (sent < bytes.size() && isOpen()) {
            const ssize_t n = ::write(descriptor_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                lost();
                break;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0 || !waitFor(POLLOUT, int(left))) break;
        }
        return int64_t(sent);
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

    bool notifyReadable(bool on) override {
        if (!readable_ || !isOpen()) return false;
        if (on == readable_->isEnabled()) return true;
        readable_->setEnabled(on);
        // A line that fails wakes the notifier too, so it stands in for the line check.
        if (on)
            lineCheck_.stop();
        else
            lineCheck_.start();
        return true;
    }

  private:
    // How often an open port is checked for a device that went away while nothing reads.
    static constexpr int kLineCheckMs = 500;
    static constexpr int kWriteTimeoutMs = kReadTimeoutMs * 10;

    // Switches QSerialPort's read notifier off (it switches it on when it opens and after
    // every read through it).
    void quietReads() {
        for (QSocketNotifier* notifier : port_->findChildren<QSocketNotifier*>())
            if (notifier->type() == QSocketNotifier::Read) notifier->setEnabled(false);
    }

    // Bytes came, or the line failed: told once, and read by the cycle. A failed line is
    // reported here, as the line check would have.
    void arrived() {
        readable_->setEnabled(false);
        if (!lineCheck_.isActive()) lineCheck_.start();
        if (!lineAlive()) return;
        if (onReadable) onReadable();
    }

    // Waits up to ms for the line to become readable or writable; false on time-out or when
    // the line failed (it is closed and reported then).
    bool waitFor(short events, int ms) {
        pollfd p{descriptor_, events, 0};
        int r;
        do r = ::poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        if (r <= 0) return false;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lost();
            return false;
        }
        return true;
    }

    // The port is open and its device still there; a device that has gone (hung up, its
    // far end closed) is reported and the port closed.
    bool lineAlive() {
        if (!isOpen()) return false;
        waitFor(POLLIN, 0);  // closes and reports a line that failed
        return isOpen();
    }

    void portError(QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError) return;
        error_ = port_->errorString().toStdString();
        // A read error on a serial line means the device is gone (a pulled USB adapter
        // reads as the end of the file).
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) lost();
    }

    // Closes the port at once, so nothing reads a dead descriptor again, and says so once.
    void lost() {
        if (lostReported_) return;
        lostReported_ = true;
        lineCheck_.stop();
        // Not deleted here: this may run inside its own signal.
        if (readable_) readable_->setEnabled(false);
        if (port_->isOpen()) port_->close();
        descriptor_ = -1;
        // The system's text is of no help here (a hang-up leaves a stale error number).
        if (onLost) onLost(name_);
    }

    std::unique_ptr<QSerialPort> port_;
    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;  // on only while the cycle rests
    QTimer lineCheck_;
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
