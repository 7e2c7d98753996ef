#include "intake/CycleTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace aerotrace {

CycleTimer::CycleTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    backToBack_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&backToBack_, &QTimer::timeout, [this] { onTick_(); });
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
    if (intervalMs <= 0 || descriptor_ < 0) {
        backToBack_.start(intervalMs > 0 ? intervalMs : 0);
        return;
    }
    arm(long(intervalMs) * 1'000'000);
    notifier_->setEnabled(true);
}

void CycleTimer::stop() {
    active_ = false;
    backToBack_.stop();
    if (descriptor_ < 0) return;
    notifier_->setEnabled(false);
    arm(0);  // setting the timer also drops expiries not yet read
}

void CycleTimer::arm(long intervalNs) {
    itimerspec timing{};
    timing.it_interval.tv_sec = intervalNs / 1'000'000'000;
    timing.it_interval.tv_nsec = intervalNs % 1'000'000'000;
    timing.it_value = timing.it_interval;  // all zero disarms
    timerfd_settime(descriptor_, 0, &timing, nullptr);
}

void CycleTimer::tick() {
    // Passes missed while the program was held up are not made up for: one pass takes
    // whatever waits, as a late Qt timer does.
    uint64_t expiries = 0;
    if (::read(descriptor_, &expiries, sizeof expiries) != sizeof expiries) return;
    onTick_();
}

}  // namespace aerotrace
