/*
 * Compares fastSinCos with the standard library: a tight error bound for ordinary arguments, exact
 * equality for huge ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "map/FastTrig.h"

using namespace aerotrace;

TEST(FastTrigTest, AgreesWithTheLibraryToTheLastBits) {
    // The fixed seed repeats the same arguments on each run, so a failure can be reproduced.
    std::mt19937_64 random(17);
    // Longitude differences (within two turns), the quadrant edges, and far arguments.
    std::uniform_real_distribution<double> near(-4 * std::numbers::pi, 4 * std::numbers::pi);
    std::uniform_real_distribution<double> far(-9e5, 9e5);
    double worst = 0;
    auto check = [&worst](double x) {
        double s, c;
        fastSinCos(x, s, c);
        worst = std::max({worst, std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))});
    };
    for (int i = 0; i < 200000; ++i) check(near(random));
    for (int i = 0; i < 20000; ++i) check(far(random));
    // Covers -4 pi to 4 pi in steps of pi / 4, with a point 1e-12 to either side, because a wrong
    // choice of quadrant would show there.
    for (int k = -16; k <= 16; ++k)
        for (double e : {-1e-12, 0.0, 1e-12}) check(k * std::numbers::pi / 4 + e);
    EXPECT_LE(worst, 2.3e-16);  // two units in the last place of 1
}

TEST(FastTrigTest, HugeAndNonFiniteArgumentsFallBackToTheLibrary) {
    double s, c;
    // Exact comparison is right here, since the fallback returns the library's own result.
    fastSinCos(1e10, s, c);
    EXPECT_EQ(s, std::sin(1e10));
    EXPECT_EQ(c, std::cos(1e10));
    fastSinCos(std::numeric_limits<double>::infinity(), s, c);
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(c));
    fastSinCos(0.0, s, c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
}
