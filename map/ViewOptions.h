#pragma once
// The map's view items and display choices that the view, the projection pass, the tracks and
// the range statistics read, with their defaults. The windows bind the menu items to them and
// the settings file stores them.
namespace aerotrace {

// Config "Coordinates".
enum class CoordinateFormat : int {
    Decimal = 0,         // "51,1234"
    DecimalMinutes = 1,  // "51:11,22'"
    MinutesSeconds = 2,  // "51:11'22''"
};

// Config "Maximum Range" radio group: what the range display draws.
enum class RangeDisplay : int {
    MaximumOnly = 0,   // "show Maximum only"
    AllAltitudes = 1,  // "show all altitudes"
    Below10000 = 2,    // "< 10000 ft"
    From10000 = 3,     // "10000 ft...20000 ft"
    From20000 = 4,     // "20000 ft ... 30000 ft"
    Above30000 = 5,    // "> 30000 ft"
};

struct ViewOptions {
    // Menu "View". "Ground RADAR" is StationOptions::groundRadar (the decoder reads it too).
    bool aircraft = true;           // "Aircraft"
    bool grid = true;               // "Lat/Long.-Grid"
    bool states = true;             // "States"
    bool stateNames = true;         // "State Names"
    bool towns = true;              // "Towns"
    bool detailedMapsOnly = false;  // "Detailed maps only"
    bool airports = true;           // "Airports"
    bool atsRoutes = false;         // "ATS-Routes"
    bool gpxOverlay = false;        // "GPX-Overlay"
    bool maximumRange = false;      // "maximum Range": collect and draw the range statistics

    // Menu "Config".
    RangeDisplay rangeDisplay = RangeDisplay::MaximumOnly;
    bool showMinimum = false;           // "show Minimum " (not stored)
    bool showPredictedPosition = true;  // "show predicted position"
    CoordinateFormat coordinateFormat = CoordinateFormat::Decimal;
    bool HeadingRange = false;  // false "0 ... 360", true "-180 ... +180"
};

}  // namespace aerotrace
