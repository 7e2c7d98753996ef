#pragma once
// The timer of the main cycle. Qt's timers wait in whole milliseconds, rounded up from
// wherever the last pass ended, so a 16 ms cycle comes anywhere up to a millisecond late and
// the time between two cycles wanders by as much; every frame waiting for the cycle shows
// it in the delay of its line. A timer descriptor of the system keeps the period to the
// microsecond instead. An interval of 0 (a replay at full speed) runs passes back to back
// on a zero Qt timer.
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

namespace aerotrace {

class CycleTimer {
public:
    explicit CycleTimer(std::function<void()> onTick);
    ~CycleTimer();
    CycleTimer(const CycleTimer&) = delete;
    CycleTimer& operator=(const CycleTimer&) = delete;

    // Starts, or restarts at the new interval, the first tick one interval from now.
    void start(int intervalMs);
    void stop();
    bool isActive() const { return active_; }

private:
    void arm(long intervalNs);
    void tick();

    std::function<void()> onTick_;
    int descriptor_ = -1;  // -1: the system has no timer descriptor; the Qt timer serves
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer backToBack_;  // interval 0, and the stand-in without a timer descriptor
    bool active_ = false;
};

}  // namespace aerotrace
