#pragma once
// The ground interrogators whose codes the all-call replies carry: their text form, the
// ranking of the most frequent codes (the captions of the map's interrogator filter) and the
// statistics file kept across runs.
#include <array>
#include <cstdint>
#include <string>

namespace aerotrace {

// How often each code 0..80 has been seen: 0..15 interrogator identifiers (II), 16..80 the
// surveillance identifiers (SI) as 16 + SI.
using InterrogatorCounts = std::array<uint32_t, 81>;
// The five most frequent codes, the most frequent first.
using TopInterrogators = std::array<int, 5>;

inline constexpr TopInterrogators kFirstTopInterrogators{0, 1, 2, 3, 4};

// "II-" + code for 0..15, "SI-" + (code - 16) above.
std::string InterrogatorText(int code);

// The five codes with the highest counts. A code takes a place only with more than one
// sighting; among equal counts the lower code ranks first; the places no code takes hold the
// lowest codes not ranked already (0, 1, 2, 3, 4 before anything is ranked).
TopInterrogators RankInterrogators(const InterrogatorCounts& counts);

// The statistics file's text: one line "II-3 : 17" per code 1..80 seen at least once, in code
// order, each ending with CR LF. Code 0 (replies to no particular interrogator) is left out.
std::string InterrogatorStatistics(const InterrogatorCounts& counts);

// Writes the statistics to programFolder + "log/interogatoren.txt", replacing the file of the
// last run. A file that cannot be written is skipped.
void SaveIntStat(const std::string& programFolder, const InterrogatorCounts& counts);

}  // namespace aerotrace
