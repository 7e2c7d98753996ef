/*
 * Handles SIGINT and SIGTERM outside the signal handler: the constructor opens a pipe and watches
 * its read end before it installs the handler, so a signal always finds a pipe to write to. The
 * destructor puts the default handling back.
 */
#include "SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace aerotrace {
namespace {

// At file level because a signal handler gets no object; the first SignalPipe opens it, and later
// ones reuse it.
int pipeFds[2] = {-1, -1};

// Only async-signal-safe calls here: one write, errno kept.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::function<void()> action) : action_(std::move(action)) {
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the draining loop in
    // readable() stops once the pipe is empty.
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalPipe::readable);

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

SignalPipe::~SignalPipe() {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

void SignalPipe::readable() {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    // Later signals are drained but start nothing. The flag is set before the call, so an action
    // that runs an event loop of its own is not entered twice.
    if (fired_) return;
    fired_ = true;
    if (action_) action_();
}

}  // namespace aerotrace
