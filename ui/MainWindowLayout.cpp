/*
 * Turns a window size into positions for the main window's parts. The view's map area comes first,
 * because the panel takes the map's height and everything else is measured up from the panel or
 * window bottom.
 */
#include "ui/MainWindowLayout.h"

namespace aerotrace {

MainWindowLayout mainWindowLayout(int windowWidth, int windowHeight, bool maximised,
                                  bool decodedListVisible) {
    const MapArea area = MapView::mapAreaFor(windowWidth, windowHeight, maximised);
    MainWindowLayout l;
    l.windowWidth = area.windowWidth;
    l.windowHeight = area.windowHeight;
    l.imageWidth = area.width;
    l.imageHeight = area.height;
    l.panelVisible = !maximised;
    l.panelHeight = area.height;  // as tall as the map
    l.panelLabelTops[0] = l.panelHeight - 49;
    l.panelLabelTops[1] = l.panelHeight - 33;
    l.panelLabelTops[2] = l.panelHeight - 17;
    l.decodedListTop = l.panelHeight - 185;
    // Hiding the decoded list frees 144 pixels: a 663-pixel panel gives 471 instead of 327.
    l.aircraftListHeight = l.panelHeight - (decodedListVisible ? 336 : 192);
    l.trackBarTop = l.windowHeight - 102;
    l.label4Top = l.windowHeight - 95;
    l.progressBarTop = l.windowHeight - 90;
    return l;
}

}  // namespace aerotrace
