#include "intake/CycleTimer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace aerotrace {

namespace {
constexpr int64_t kNsPerSecond = 1'000'000'000;

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

timespec toTimespec(int64_t ns) {
    return timespec{time_t(ns / kNsPerSecond), long(ns % kNsPerSecond)};
}
}  // namespace

CycleTimer::CycleTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    backToBack_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&backToBack_, &QTimer::timeout, [this] {
        // Back to back, a turn of the event loop (a poll of every descriptor it watches)
        // costs more than a pass over a quiet stretch of a recording: a few passes share one.
        for (int pass = 0; pass < kPassesPerTurn; ++pass) {
            onTick_();
            if (!active_ || interval_ != 0) break;
        }
    });
    descriptor_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { tick(); });
}

CycleTimer::~CycleTimer() {
    notifier_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
}

void CycleTimer::start(int intervalMs) {
    stop();
    active_ = true;
    interval_ = std::max(intervalMs, 0);
    if (interval_ == 0 || descriptor_ < 0) {
        backToBack_.start(interval_);
        return;
    }
    originNs_ = monotonicNs();
    lastTick_ = 0;
    arm(1);
    notifier_->setEnabled(true);
}

void CycleTimer::stop() {
    active_ = false;
    resting_ = rested_ = false;
    backToBack_.stop();
    if (descriptor_ < 0) return;
    notifier_->setEnabled(false);
    arm(0);  // setting the timer also drops expiries not yet read
}

void CycleTimer::rest(int64_t intervals) {
    if (!canRest() || intervals <= 1) return;
    resting_ = rested_ = true;
    arm(lastTick_ + intervals);
}

void CycleTimer::wake() {
    if (!resting_) return;
    resting_ = false;
    arm(std::max(gridNow(), lastTick_) + 1);
}

int64_t CycleTimer::gridNow() const {
    return (monotonicNs() - originNs_) / (int64_t(interval_) * 1'000'000);
}

void CycleTimer::arm(int64_t firstTick) {
    itimerspec timing{};  // all zero disarms
    if (firstTick > 0) {
        const int64_t intervalNs = int64_t(interval_) * 1'000'000;
        timing.it_interval = toTimespec(intervalNs);
        timing.it_value = toTimespec(originNs_ + firstTick * intervalNs);
    }
    timerfd_settime(descriptor_, TFD_TIMER_ABSTIME, &timing, nullptr);
}

void CycleTimer::tick() {
    // Passes missed while the program was held up are not made up for: one pass takes
    // whatever waits, as a late Qt timer does. Only the intervals of a rest are counted.
    uint64_t expiries = 0;
    if (::read(descriptor_, &expiries, sizeof expiries) != sizeof expiries) return;
    const int64_t now = std::max(gridNow(), lastTick_ + 1);
    counted_ = rested_ ? now - lastTick_ : 1;
    rested_ = resting_ = false;
    lastTick_ = now;
    onTick_();
    counted_ = 1;
}

}  // namespace aerotrace
