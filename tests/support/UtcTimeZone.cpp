// Every test program runs in UTC, whatever the machine's zone: expected times and day
// boundaries in the tests are written for it. Set before main, so before the first local-time
// conversion; linked into every test program (see tests/CMakeLists.txt).
#include <cstdlib>
#include <ctime>

namespace {

[[maybe_unused]] const bool utcTimeZone = [] {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return true;
}();

}  // namespace
