#pragma once
// Menu "show IFF-Reply": which ground interrogator's replies the map marks. Its items are
// "all" and one per rank of the interrogator ranking, labelled with the code of that rank.
#include <string>

namespace aerotrace {

class Station;

inline constexpr int kAllInterrogators = -1;  // the item "all"
inline constexpr int kRankedInterrogatorItems = 5;

// The caption of an item: "all", or the text of the code now at that rank.
std::string interrogatorFilterCaption(const Station& station, int item);
bool interrogatorFilterChecked(const Station& station, int item);
// Checks the item and "Ground RADAR" (so the decoder keeps the codes and the radar sites
// show), takes the code now at that rank as the filter and redraws the map.
void interrogatorFilterClick(Station& station, int item);

}  // namespace aerotrace
