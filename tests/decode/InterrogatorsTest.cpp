// The interrogator codes as the station shows them: their text, the ranking that labels the
// map's interrogator filter, and the statistics file kept for the next run.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <map>

#include "decode/Interrogators.h"
#include "tests/support/FileBytes.h"

using namespace aerotrace;

namespace {

InterrogatorCounts countsOf(const std::map<int, uint32_t>& seen) {
    InterrogatorCounts counts{};
    for (const auto& [code, count] : seen) counts[std::size_t(code)] = count;
    return counts;
}

TEST(Interrogators, TextNamesIdentifierAndSurveillanceCodes) {
    const std::pair<int, const char*> cases[] = {
        {0, "II-0"}, {15, "II-15"}, {16, "SI-0"}, {17, "SI-1"}, {80, "SI-64"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(InterrogatorText(code), text) << code;
}

TEST(Interrogators, RankingTakesTheMostFrequentCodes) {
    const struct {
        const char* what;
        std::map<int, uint32_t> seen;
        TopInterrogators top;
    } cases[] = {
        {"nothing seen", {}, {0, 1, 2, 3, 4}},
        {"single sightings do not rank", {{7, 1}, {20, 1}, {80, 1}}, {0, 1, 2, 3, 4}},
        {"equal counts: the lower code first", {{20, 5}, {3, 5}}, {3, 20, 0, 1, 2}},
        // Codes seen twice or three times are not trusted on the aircraft yet, but the
        // ranking is of sightings.
        {"codes not yet accepted rank too", {{40, 2}, {9, 3}, {11, 1}}, {9, 40, 0, 1, 2}},
        {"a ranked start code is not shown twice", {{2, 9}, {0, 4}}, {2, 0, 1, 3, 4}},
        {"more than five codes: the five highest",
         {{1, 10}, {5, 30}, {16, 20}, {33, 20}, {60, 50}, {79, 2}, {80, 40}},
         {60, 80, 5, 16, 33}},
        {"the highest counts", {{80, 1'000'000'000}, {0, 999'999'999}}, {80, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(RankInterrogators(countsOf(c.seen)), c.top) << c.what;
}

TEST(Interrogators, StatisticsListEverySeenCodeButZeroInCodeOrder) {
    const InterrogatorCounts counts = countsOf({{0, 500}, {17, 4}, {3, 1}, {80, 1'000'000'000}});
    EXPECT_EQ(InterrogatorStatistics(counts), "II-3 : 1\r\nSI-1 : 4\r\nSI-64 : 1000000000\r\n");
    EXPECT_EQ(InterrogatorStatistics(countsOf({{0, 12}})), "");
}

TEST(Interrogators, SaveReplacesTheFileOfTheLastRunAndSkipsAMissingFolder) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string path = folder + "log/interogatoren.txt";

    SaveIntStat(folder, countsOf({{5, 2}}));  // no log folder: nothing written, no failure
    EXPECT_FALSE(std::filesystem::exists(path));

    std::filesystem::create_directory(folder + "log");
    testsupport::writeFile(path, "II-1 : 99\r\nII-2 : 99\r\nII-3 : 99\r\n");
    SaveIntStat(folder, countsOf({{5, 2}}));
    EXPECT_EQ(testsupport::readFile(path), "II-5 : 2\r\n");
}

}  // namespace
