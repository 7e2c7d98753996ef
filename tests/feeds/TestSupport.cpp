#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QGuiApplication>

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

std::string RawPty::takeWritten() {
    std::string out;
    char buf[4096];
    // The link's writes are on the line when its calls return; a short poll collects them.
    pollfd p{master_, POLLIN, 0};
    while (master_ >= 0 && ::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

void RawPty::send(std::string_view bytes) {
    while (master_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) break;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

SimThread::SimThread(SimulatedDecoderConfig config) : decoder_(std::move(config)) {
    if (decoder_.open()) thread_ = std::thread([this] { decoder_.run(stop_); });
}

SimThread::~SimThread() {
    hangUp();
}

void SimThread::hangUp() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    decoder_.hangUp();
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
