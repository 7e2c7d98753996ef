/*
 * Reads the system clock in microseconds and converts it, as Unix seconds, to a local DayTime.
 */
#include "station/Clock.h"

#include <chrono>

namespace aerotrace {

DayTime Clock::wallNow() const {
    using namespace std::chrono;
    const double unixSeconds =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
    return dayTimeFromUnixSeconds(unixSeconds);
}

}  // namespace aerotrace
