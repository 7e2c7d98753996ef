#pragma once
// The map's view items, colours and display choices, with their defaults: what the scene, the
// view, the projection pass, the tracks and the range statistics read. The windows bind the
// menu items to them (map/ViewOptionItems.h lists every item) and the settings file stores them.
#include <cstdint>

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

// Config "Range Rings".
enum class RangeRingSet : int {
    NauticalMiles50 = 0,  // "50 NM": five rings 50 .. 250 NM
    Kilometres50 = 1,     // "50 km": eight rings 50 .. 400 km
    Altitude5000ft = 2,   // "5000 ft altitude": radio horizons of 5,000 .. 40,000 ft
};

// Config "Airport Names": the airport label text.
enum class AirportNames : int { Normal = 0, Icao = 1, Iata = 2, None = 3 };

// Config "Aircraft track" -> "Symbol".
enum class SymbolMode : int { Circle = 0, Rectangle = 1, Aircraft = 2 };

// Config "Aircraft track" -> "Label".
enum class LabelFormat : int { TwoLines = 0, ThreeLines = 1, FourLines = 2, None = 3 };

// Config "Background Picture": where the background picture comes from.
enum class BackgroundSource : int {
    Srtm = 0,            // "SRTM"
    MapQuestOsm = 1,     // "MapQuest/OSM"
    MapQuestAerial = 2,  // "MapQuest/Aerial"
    OpenStreetMap = 3,   // "OpenStreetMap"
};

// Colors "Background Picture": the colour filter of the tile picture.
enum class BackgroundColourMode : int {
    FullColour = 0,  // "full color"
    LessColour = 1,  // "lessl color"
    Pale = 2,        // "pale"
    Gray = 3,        // "gray"
};

// Config "Towns": the smallest population of a town that is loaded.
enum class TownSize : int {
    Above100k = 0,  // ">100.000"
    Above300k = 1,  // ">300.000"
    Above1M = 2,    // ">1 Million"
    Above3M = 3,    // ">3 Million"
};

// Population threshold of a town-size choice.
constexpr int32_t townPopulationThreshold(TownSize size) {
    switch (size) {
        case TownSize::Above100k:
            return 100'000;
        case TownSize::Above300k:
            return 300'000;
        case TownSize::Above1M:
            return 1'000'000;
        case TownSize::Above3M:
            return 3'000'000;
    }
    return 100'000;
}

// Menu "Colors": each a 0x00BBGGRR value (red in the low byte).
struct MapColours {
    uint32_t background = 0xFFFFFF;     // "Background": surface fill, opaque overlay background
    uint32_t aircraftLabel = 0x000000;  // "Aircraft Label": label text without "random color"
    uint32_t grid = 0xC0C0C0;           // "Lat/Long.-Grid": grid and globe rim
    uint32_t crosshair = 0x80FF80;      // "Crosshair"
    uint32_t borders = 0xC0C0C0;        // "State Borders"
    uint32_t stateNames = 0xFFC080;     // "State Names"
    uint32_t towns = 0xFFC080;          // "Towns"
    uint32_t airports = 0xFFA080;       // "Airports": airports, runways, ILS
    uint32_t rangeRings = 0x80FF80;     // "Range Ring": rings and their texts
    uint32_t receiver = 0x8080FF;       // "Receiver"
    uint32_t maximumRange = 0x000000;   // "maximum Range": the "show Maximum only" polygon
    uint32_t groundRadar = 0x8080FF;    // "Ground RADAR"
    uint32_t atsRoutes = 0x80FFFF;      // "ATS-Routes"
    uint32_t gpxOverlay = 0x8080FF;     // "GPX-Overlay"
    uint32_t textOverlay = 0xFF0000;    // "Text overlay": the selected aircraft's texts
    uint32_t centreText = 0xFF0000;     // the display centre's coordinates; no menu item or key
};

struct ViewOptions {
    // Menu "View". "Ground RADAR" is StationOptions::groundRadar (the decoder reads it too).
    bool aircraft = true;           // "Aircraft"
    bool grid = true;               // "Lat/Long.-Grid"
    bool crosshair = true;          // "Crosshair"
    bool states = true;             // "States"
    bool stateNames = true;         // "State Names"
    bool towns = true;              // "Towns"
    bool detailedMapsOnly = false;  // "Detailed maps only"
    bool airports = true;           // "Airports"
    bool airportIls = false;        // "Airport ILS"
    bool airportAltitude = true;    // "Airport Altitude"
    bool rangeRings = false;        // "Range Rings"
    bool receiver = true;           // "Receiver"
    bool maximumRange = false;      // "maximum Range": collect and draw the range statistics
    bool atsRoutes = false;         // "ATS-Routes"
    bool gpxOverlay = false;        // "GPX-Overlay"
    bool osmBackground = false;     // "Background picture"
    bool srtmBackground = false;    // "SRTM-Background"

    // Menu "Config". "all air/surface targets ..." and "hide it after 20 sec" are in
    // StationOptions (the decoder and the aircraft table read them).
    RangeRingSet rangeRingSet = RangeRingSet::Kilometres50;
    AirportNames airportNames = AirportNames::Iata;
    SymbolMode symbol = SymbolMode::Aircraft;
    LabelFormat label = LabelFormat::TwoLines;
    bool randomLabelColour = true;      // "random color": label text in the aircraft's colour
    int32_t transitionAltitude = 6000;  // feet: 5000, 6000, 7000 or 8000
    bool showPredictedPosition = true;  // "show predicted position"
    bool colourByAltitude = true;       // "color by altitude"
    CoordinateFormat coordinateFormat = CoordinateFormat::Decimal;
    bool HeadingRange = false;  // false "0 ... 360", true "-180 ... +180"
    RangeDisplay rangeDisplay = RangeDisplay::MaximumOnly;
    bool showMinimum = false;    // "show Minimum " (not stored)
    bool overlayOpaque = false;  // "background not transparent"
    BackgroundSource backgroundSource = BackgroundSource::MapQuestOsm;
    TownSize townSize = TownSize::Above100k;
    // Menu "show IFF-Reply": the interrogator code whose replies the map marks, -1 for all,
    // and the item checked (-1 "all", else the rank 0..4 whose code was taken). A later
    // ranking relabels the items but keeps both.
    int interrogatorFilter = -1;
    int interrogatorFilterItem = -1;

    // Menu "Colors".
    MapColours colours;
    BackgroundColourMode backgroundColourMode = BackgroundColourMode::Pale;
};

}  // namespace aerotrace
