#pragma once
// The timer of the main cycle. Qt's timers wait in whole milliseconds, rounded up from
// wherever the last pass ended, so a 16 ms cycle comes anywhere up to a millisecond late and
// the time between two cycles wanders by as much; every frame waiting for the cycle shows
// it in the delay of its line. A timer descriptor of the system keeps the period to the
// microsecond instead. An interval of 0 (a replay at full speed) runs passes back to back
// on a zero Qt timer.
//
// The ticks keep to a grid of whole intervals from the start. A cycle with nothing to do
// until one of its duties is due can rest: the ticks in between are left out, and a wake
// brings the next tick back on the grid.
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

namespace aerotrace {

class CycleTimer {
  public:
    // Passes run in one turn of the event loop at interval 0.
    static constexpr int kPassesPerTurn = 8;

    explicit CycleTimer(std::function<void()> onTick);
    ~CycleTimer();
    CycleTimer(const CycleTimer&) = delete;
    CycleTimer& operator=(const CycleTimer&) = delete;

    // Starts, or restarts at the new interval, the first tick one interval from now.
    void start(int intervalMs);
    void stop();
    bool isActive() const { return active_; }

    // Only a timer descriptor with an interval above 0 can leave ticks out.
    bool canRest() const { return active_ && interval_ > 0 && descriptor_ >= 0; }
    // The next tick comes `intervals` intervals after the last one, and then every interval.
    void rest(int64_t intervals);
    bool resting() const { return resting_; }
    // Ends a rest: the next tick at the next point of the grid.
    void wake();
    // Inside the tick's call: the intervals since the tick before, 1 unless it ended a rest.
    int64_t intervalsCounted() const { return counted_; }

  private:
    void arm(int64_t firstTick);  // grid index of the next tick; 0 disarms
    int64_t gridNow() const;      // the grid intervals passed since the start
    void tick();

    std::function<void()> onTick_;
    int descriptor_ = -1;  // -1: the system has no timer descriptor; the Qt timer serves
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer backToBack_;  // interval 0, and the stand-in without a timer descriptor
    bool active_ = false;
    int interval_ = 0;      // ms
    int64_t originNs_ = 0;  // the grid's start on the monotonic clock
    int64_t lastTick_ = 0;  // grid index of the last tick
    bool resting_ = false;
    bool rested_ = false;  // the next tick ends a rest, woken or not
    int64_t counted_ = 1;
};

}  // namespace aerotrace
