#pragma once
// The one source of "now" for the whole station. Live runs read the wall clock; replays,
// benchmarks and tests set the time, so pairing windows, ageing and log names are repeatable.
#include "station/DayTime.h"

namespace aerotrace {

class Clock {
  public:
    DayTime now() const {
        if (fixed_) return fixedTime_;
        return held_ ? heldTime_ : wallNow();
    }

    // While held, the wall clock is read once: every reading gives the time the hold began.
    // The main cycle holds it for one pass, whose frames all arrived by then; reading the
    // clock for every table lookup and output line cost more than decoding the frame.
    void hold() {
        held_ = true;
        if (!fixed_) heldTime_ = wallNow();  // a set clock is not read from the wall
    }
    void release() { held_ = false; }

    // From now on the clock stands at t until set again or released.
    void set(DayTime t) {
        fixed_ = true;
        fixedTime_ = t;
    }
    void advanceSeconds(double seconds) { fixedTime_ += seconds * kOneSecond; }
    void useWallClock() {
        fixed_ = false;
        if (held_) heldTime_ = wallNow();
    }
    bool isFixed() const { return fixed_; }

  private:
    DayTime wallNow() const;

    bool fixed_ = false;
    DayTime fixedTime_ = 0;
    bool held_ = false;
    DayTime heldTime_ = 0;
};

// Holds the clock for a scope.
class ClockHold {
  public:
    explicit ClockHold(Clock& clock) : clock_(clock) { clock_.hold(); }
    ~ClockHold() { clock_.release(); }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

  private:
    Clock& clock_;
};

}  // namespace aerotrace
