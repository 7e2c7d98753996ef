#pragma once
// Where the main window places its parts for a window size: the map area that the view works
// out, and around it the side panel with its lists and labels and the row below the map.
#include "map/MapView.h"

namespace aerotrace {

// Offsets are in pixels; "above" counts from the bottom edge of the window or the panel.
struct MainWindowLayout {
    int windowWidth = 1280;  // kept at least 1280 x 800
    int windowHeight = 800;
    int imageWidth = 633;  // the map image and the drawing surfaces
    int imageHeight = 663;
    bool panelVisible = true;  // Panel1, hidden while maximised
    int panelRightMargin = 15;
    int panelHeight = 663;
    int panelLabelTops[3] = {614, 630, 646};  // 49, 33 and 17 above the panel bottom
    int decodedListTop = 478;                 // 185 above the panel bottom
    int aircraftListHeight = 327;             // panel - 336 with the decoded list, else - 192
    int trackBarTop = 698;                    // TrackBar1 and Label2: 102 above the bottom
    int label4Top = 705;                      // 95 above the bottom
    int progressBarTop = 710;                 // 90 above the bottom
    int progressBarRightMargin = 340;
};

MainWindowLayout mainWindowLayout(int windowWidth, int windowHeight, bool maximised,
                                  bool decodedListVisible);

}  // namespace aerotrace
