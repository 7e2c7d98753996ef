#pragma once
// Running the Qt event loop until something has happened, for tests and benchmarks that drive
// real sockets, timers and processes. The limit only keeps a broken build from hanging;
// nothing is timed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace aerotrace::testsupport {

// Runs the event loop until done() holds; false when limitMs passed first.
inline bool waitFor(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;  // wakes the loop now and then, so done() is asked again
    tick.start(2);
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for a while, to see that something does not happen.
inline void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

}  // namespace aerotrace::testsupport
