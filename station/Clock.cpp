#include "station/Clock.h"

#include <chrono>

namespace aerotrace {

DayTime Clock::wallNow() const {
    using namespace std::chrono;
    const double unixSeconds =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
    if (unixSeconds - offsetReadAt_ > 60.0 || unixSeconds < offsetReadAt_) {
        // 25569 days lie between 1899-12-30 and 1970-01-01.
        utcOffsetDays_ = dayTimeFromUnixSeconds(unixSeconds) - (25569.0 + unixSeconds / kSecondsPerDay);
        offsetReadAt_ = unixSeconds;
    }
    return 25569.0 + unixSeconds / kSecondsPerDay + utcOffsetDays_;
}

}  // namespace aerotrace
