#pragma once
// Where the windows are: the main window's rectangle and the remembered places of the five
// sub-windows that live for the whole run. The settings file fills these records at start-up
// (before the sub-windows exist) and writes them at shut-down; the windows apply them when
// they are shown and store their rectangles into them when they are hidden or closed.
#include <cstdint>

namespace aerotrace {

struct WindowPlace {
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WindowPlaces {
    // The main window at its design size; start-up centres it on the screen.
    static constexpr int32_t kDesignWidth = 1280;
    static constexpr int32_t kDesignHeight = 800;

    // The screen the main window opens on; 0 x 0 in a run without one.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;

    WindowPlace main{0, 0, kDesignWidth, kDesignHeight};
    bool maximized = false;       // the main window is maximised now ("WinMaximized")
    bool startMaximized = false;  // maximise the main window at the end of start-up

    WindowPlace table;      // big table (`TTableForm`)
    WindowPlace filter;     // `TFilterForm`
    WindowPlace watchList;  // `TWatchListForm`
    WindowPlace aaManager;  // `TAAmanager`
    WindowPlace heartBeat;  // decoder status (`THeartBeatForm`)
};

}  // namespace aerotrace
