#include "decode/Interrogators.h"

#include <algorithm>

#include "decode/TextAppend.h"
#include "persist/AtomicFile.h"

namespace aerotrace {

std::string InterrogatorText(int code) {
    std::string text = code > 15 ? "SI-" : "II-";
    AppendDecimal(text, code > 15 ? code - 16 : code);
    return text;
}

TopInterrogators RankInterrogators(const InterrogatorCounts& counts) {
    TopInterrogators codes{};
    std::array<uint32_t, 5> ranked{};  // the count of each taken place; 0 = free
    std::size_t taken = 0;
    for (int code = 0; code < int(counts.size()); ++code) {
        const uint32_t count = counts[std::size_t(code)];
        if (count <= 1) continue;
        // The first place with a smaller count; codes seen as often stay ahead.
        std::size_t i = 0;
        while (i < taken && ranked[i] >= count) ++i;
        if (i == codes.size()) continue;
        for (std::size_t j = std::min(taken, codes.size() - 1); j > i; --j) {
            codes[j] = codes[j - 1];
            ranked[j] = ranked[j - 1];
        }
        codes[i] = code;
        ranked[i] = count;
        if (taken < codes.size()) ++taken;
    }
    // The free places take the first codes 0, 1, 2 ... that hold no place yet, so no code
    // shows twice.
    int next = 0;
    for (std::size_t i = taken; i < codes.size(); ++i, ++next) {
        while (std::find(codes.begin(), codes.begin() + std::ptrdiff_t(taken), next) !=
               codes.begin() + std::ptrdiff_t(taken))
            ++next;
        codes[i] = next;
    }
    return codes;
}

std::string InterrogatorStatistics(const InterrogatorCounts& counts) {
    std::string text;
    for (int code = 1; code < int(counts.size()); ++code) {
        const uint32_t count = counts[std::size_t(code)];
        if (count == 0) continue;
        text += InterrogatorText(code);
        text += " : ";
        AppendDecimal(text, count);
        text += "\r\n";
    }
    return text;
}

void SaveIntStat(const std::string& programFolder, const InterrogatorCounts& counts) {
    replaceFileAtomically(programFolder + "log/interogatoren.txt", InterrogatorStatistics(counts));
}

}  // namespace aerotrace
