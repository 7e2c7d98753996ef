#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "station/FixedDecimal.h"

using namespace aerotrace;

namespace {

// The exact conversions the short way stands in for.
std::string exactFixed(double v, int decimals) {
    char buf[400];
    return std::string(
        buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
}

std::string exactSignificantFixed(double v, int precision, int decimals) {
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    double rounded = v;
    std::from_chars(buf, r.ptr, rounded);
    return exactFixed(rounded, decimals);
}

// Ordinary numbers of every size and sign, and numbers at or next to a half of their last
// shown place, where one rounding too many shows.
std::vector<double> awkwardValues() {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-6, 10), unit(-1, 1);
    std::vector<double> values = {0.0,     -0.0, 1.0,   10.0,    0.1,       0.01,     999999999.9,
                                  0.00005, 2.5,  0.125, 1.03125, -14.99995, 50.12345, 9.9999999};
    for (int i = 0; i < 200000; ++i) {
        const double v = std::copysign(std::pow(10.0, exponent(random)), unit(random));
        values.push_back(v);
        // A half of the 4th to 7th place after the point, and the doubles next to it.
        const double step = std::pow(10.0, -(4 + i % 4));
        const double half = (std::floor(v / step) + 0.5) * step;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
    }
    return values;
}

std::string written(const char* begin, const char* end) {
    return end ? std::string(begin, end) : std::string("(declined)");
}

}  // namespace

TEST(FixedDecimal, WritesTheExactFixedDigitsWhereverItAnswers) {
    char buf[kFixedDecimalChars];
    for (double v : awkwardValues())
        for (int decimals = 0; decimals <= 6; ++decimals) {
            const char* end = writeFixedIfClear(buf, v, decimals);
            if (!end) continue;
            ASSERT_EQ(written(buf, end), exactFixed(v, decimals)) << v << " " << decimals;
        }
}

TEST(FixedDecimal, WritesTheExactSignificantDigitsWhereverItAnswers) {
    const std::pair<int, int> layouts[] = {{7, 4}, {4, 2}, {12, 6}, {1, 0}, {3, 5}, {9, 0}};
    char buf[kFixedDecimalChars];
    for (double v : awkwardValues())
        for (const auto& [precision, decimals] : layouts) {
            const char* end = writeSignificantFixedIfClear(buf, v, precision, decimals);
            if (!end) continue;
            ASSERT_EQ(written(buf, end), exactSignificantFixed(v, precision, decimals))
                << v << " " << precision << "/" << decimals;
        }
}

// The short way is worth having only if coordinates take it.
TEST(FixedDecimal, AnswersForNearlyEveryCoordinate) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> degrees(-180, 180);
    char buf[kFixedDecimalChars];
    int declined = 0;
    for (int i = 0; i < 100000; ++i) {
        const double v = degrees(random);
        declined += writeFixedIfClear(buf, v, 4) == nullptr;
        declined += writeSignificantFixedIfClear(buf, v, 7, 4) == nullptr;
    }
    EXPECT_LT(declined, 100);
}

TEST(FixedDecimal, DeclinesWhatOnlyTheExactWayCanDecide) {
    char buf[kFixedDecimalChars];
    const struct {
        double value;
        int precision, decimals;
    } cases[] = {
        {NAN, 7, 4},     {INFINITY, 7, 4},
        {1e9, 7, 4},     {12345678.0, 7, 0},  // more integer digits than significant ones
        {0.00001, 7, 4},                      // too small for the significant-digit count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeSignificantFixedIfClear(buf, c.value, c.precision, c.decimals), nullptr)
            << c.value;
    }
    EXPECT_EQ(writeFixedIfClear(buf, 0.125, 2), nullptr);  // an exact half of the last place
    EXPECT_EQ(writeFixedIfClear(buf, NAN, 2), nullptr);
    EXPECT_EQ(writeFixedIfClear(buf, 1e9, 0), nullptr);
}
