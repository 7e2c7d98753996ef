#pragma once
// The data files that the start-up loads, in their order.
namespace aerotrace {

class Station;

// Before the settings file: the region check, the world outline, airports (and with them the
// airport position index), runways, ILS, ATS routes, the aircraft database, ground radar
// sites, the address blocks and the GPX overlay.
void loadDataFiles(Station& station);

// After the settings file, whose town-size choice applies: the towns.
void loadDataFilesAfterSettings(Station& station);

}  // namespace aerotrace
