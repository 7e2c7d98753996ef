#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "tracking/CachedByBits.h"

using namespace aerotrace;

namespace {

// The first call works the value out; whether the second does depends on the inputs' bits
// alone. Equal values of other bits must: +0 and -0 give atan2 results half a turn apart.
TEST(CachedByBitsTest, WorksTheValueOutAgainExactlyWhenTheBitsChange) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::array<double, 2> first, second;
        bool again;
    };
    const Case cases[] = {
        {"the same inputs", {1.5, -2}, {1.5, -2}, false},
        {"all-zero inputs, worked out on the first call still", {0.0, 0.0}, {0.0, 0.0}, false},
        {"a NaN input both times", {nan, 3}, {nan, 3}, false},
        {"zero's sign changed", {0.0, 3}, {-0.0, 3}, true},
        {"the second input changed", {1.5, -2}, {1.5, -2.000001}, true},
    };
    for (const Case& c : cases) {
        CachedByBits<int, 2> cache;
        int computed = 0;
        const auto compute = [&] { return ++computed; };
        EXPECT_EQ(cache.get(c.first, compute), 1) << c.name;
        EXPECT_EQ(cache.get(c.second, compute), c.again ? 2 : 1) << c.name;
    }
}

}  // namespace
