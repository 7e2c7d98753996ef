#pragma once
// The one source of "now" for the whole station. Live runs read the wall clock; replays,
// benchmarks and tests set the time, so pairing windows, ageing and log names are repeatable.
#include "station/DayTime.h"

namespace aerotrace {

class Clock {
public:
    DayTime now() const { return fixed_ ? fixedTime_ : wallNow(); }

    // From now on the clock stands at t until set again or released.
    void set(DayTime t) {
        fixed_ = true;
        fixedTime_ = t;
    }
    void advanceSeconds(double seconds) { fixedTime_ += seconds * kOneSecond; }
    void useWallClock() { fixed_ = false; }
    bool isFixed() const { return fixed_; }

private:
    DayTime wallNow() const;

    bool fixed_ = false;
    DayTime fixedTime_ = 0;
    // The offset of local time from UTC, re-read once a minute: cheaper than a time-zone
    // lookup for every frame.
    mutable double utcOffsetDays_ = 0;
    mutable double offsetReadAt_ = -1e9;
};

}  // namespace aerotrace
