/*
 * Maps a menu item to the interrogator code the map filters by. A click stores the item and the
 * code holding that rank at that moment, so a later change of the ranking alters the caption but
 * not the filter.
 */
#include "map/InterrogatorFilter.h"

#include "decode/Interrogators.h"
#include "station/Station.h"

namespace aerotrace {

namespace {
bool isRank(int item) {
    return item >= 0 && item < kRankedInterrogatorItems;
}
}  // namespace

std::string interrogatorFilterCaption(const Station& station, int item) {
    if (!isRank(item)) return "all";
    return InterrogatorText(station.decoder.topInterrogators[std::size_t(item)]);
}

// An item outside 0 to 4 is compared as "all": item 7 shows checked while no rank is chosen.
bool interrogatorFilterChecked(const Station& station, int item) {
    return station.view.options.interrogatorFilterItem == (isRank(item) ? item : kAllInterrogators);
}

void interrogatorFilterClick(Station& station, int item) {
    ViewOptions& view = station.view.options;
    if (!isRank(item)) item = kAllInterrogators;
    view.interrogatorFilterItem = item;
    station.options.groundRadar = true;
    // The filter is set before the redraw, so the picture drawn now already shows it.
    view.interrogatorFilter =
        isRank(item) ? station.decoder.topInterrogators[std::size_t(item)] : kAllInterrogators;
    station.view.repaintPPI(true, true);
}

}  // namespace aerotrace
