#pragma once
// The commands of the tile background picture as the main window runs them: with the hourglass
// while they work, the "Information" notice before OpenStreetMap tiles are fetched, the
// map shown anew after each tile so the picture grows visibly, and the progress bar while the
// SRTM picture is made.
class QProgressBar;
class QWidget;

namespace aerotrace {

class Station;
class Twait4osm;

// The tile background asks the window for the notice and for showing each tile, the SRTM
// picture for showing its progress; disconnect before the window goes.
void connectTileBackground(Station& station, Twait4osm& notice, QWidget& map,
                           QProgressBar& progress);
void disconnectTileBackground(Station& station);

// "Background Picture" under "load Maps" and the tool button "generate background picture".
void generateBackgroundPicture(Station& station);
// "cleanup osm".
void cleanupOsm(Station& station);
// "cleanup srtm".
void cleanupSrtm(Station& station);

}  // namespace aerotrace
