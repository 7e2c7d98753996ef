#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <functional>

#include "feeds/SerialPort.h"

namespace aerotrace::test {

namespace {

// One application for the whole test program: the port, the timers and the painters need it.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_feeds";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Gone before the program's static objects are: Qt must not outlive main().
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

RawPty::RawPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    keep_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    if (keep_ >= 0 && tcgetattr(keep_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(keep_, TCSANOW, &t);
    }
}

RawPty::~RawPty() {
    hangUp();
}

void RawPty::hangUp() {
    if (keep_ >= 0) ::close(keep_);
    if (master_ >= 0) ::close(master_);
    keep_ = master_ = -1;
}

std::string RawPty::takeWritten(std::size_t count) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string out;
    char buf[4096];
    while (master_ >= 0) {
        const bool enough = out.size() >= count;
        // Nothing more expected: a short look for bytes that should not be there.
        int waitMs = 20;
        if (!enough) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) break;
            waitMs = static_cast<int>(left.count());
        }
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN)) {
            if (enough) break;
            continue;
        }
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

::testing::AssertionResult RawPty::wrote(std::string_view expected) {
    const std::string got = takeWritten(expected.size());
    if (got == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wrote " << ::testing::PrintToString(got) << ", not "
                                         << ::testing::PrintToString(std::string(expected));
}

void RawPty::send(std::string_view bytes) {
    while (master_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) break;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

SimThread::SimThread(SimulatedDecoderConfig config, bool ahead) : decoder_(std::move(config)) {
    if (!decoder_.open()) return;
    thread_ = std::thread([this, ahead] {
        // Refused without the right to raise a priority: then the thread runs as it is.
        if (ahead) setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), -10);
        decoder_.run(stop_);
    });
}

SimThread::~SimThread() {
    hangUp();
}

std::vector<std::string> SimThread::receivedThrough(std::string_view last,
                                                    std::size_t count) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> commands = received();
    while ((commands.size() < std::max<std::size_t>(count, 1) || commands.back() != last) &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        commands = received();
    }
    return commands;
}

void SimThread::hangUp() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    decoder_.hangUp();
}

namespace {

// The system port on the simulator's terminal. Before each read with a time-out it waits
// until the simulator has dealt with every byte written to it and its answers have reached
// the port; then the read runs as on a real line. Tests on a loaded machine thus see a
// decoder that answers in time, as real ones do.
class AnsweredPort : public SerialPort {
  public:
    AnsweredPort(const SimulatedDecoder& sim) : sim_(sim), line_(makeSystemSerialPort()) {
        line_->onLost = [this](std::string_view name) {
            if (onLost) onLost(name);
        };
        line_->onReadable = [this] {
            if (onReadable) onReadable();
        };
    }
    bool open(const SerialPortSettings& settings) override { return line_->open(settings); }
    void close() override { line_->close(); }
    bool isOpen() const override { return line_->isOpen(); }
    int64_t bytesWaiting() override { return line_->bytesWaiting(); }
    int64_t read(char* out, int64_t max) override { return line_->read(out, max); }
    int64_t readWithTimeout(char* out, int64_t max, int timeoutMs) override {
        waitUntil([&] { return sim_.bytesHandled() >= written_; });
        // Its answers since the last read, whole (or as much of them as this read takes).
        const int64_t answers = std::min(sim_.answerBytesSent() - answersSeen_, max);
        answersSeen_ = sim_.answerBytesSent();
        if (answers > 0) waitUntil([&] { return line_->bytesWaiting() >= answers; });
        return line_->readWithTimeout(out, max, timeoutMs);
    }
    int64_t write(std::string_view bytes) override {
        const int64_t n = line_->write(bytes);
        written_ += n;
        return n;
    }
    void clearBuffers() override { line_->clearBuffers(); }
    void waitMs(int ms) override { line_->waitMs(ms); }
    std::string errorText() const override { return line_->errorText(); }
    bool notifyReadable(bool on) override { return line_->notifyReadable(on); }

  private:
    void waitUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line_->isOpen() && !sim_.hungUp() && !done() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const SimulatedDecoder& sim_;
    std::unique_ptr<SerialPort> line_;
    int64_t written_ = 0;      // by the link, since the port was made
    int64_t answersSeen_ = 0;  // answer bytes of the simulator waited for so far
};

}  // namespace

LinkStation::LinkStation(SimThread& sim) : LinkStation(sim.portPath()) {
    link().setPort(std::make_unique<AnsweredPort>(sim.decoder()));
}

LinkStation::LinkStation(const std::string& portPath) {
    station = std::make_unique<Station>(256, folder.path().toStdString());
    station->outlets.messageBox = &box;
    link().settings.port.name = portPath;
}

LinkStation::~LinkStation() {
    // The link closes its port before the folder goes.
    if (station) station->decoderLink.closePort();
}

}  // namespace aerotrace::test
