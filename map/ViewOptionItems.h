#pragma once
// Every menu item of the map's options as data: the toggles of "View" and "Config", the radio
// groups of "Config" and "Colors", and the colours, each with its menu item name, caption,
// shortcut, settings key, default and the redraw its change asks for. The windows build and
// bind their menus from these tables, the settings file reads and writes the keys through them,
// and the commands below apply a change with its side effects and its redraw.
#include <QImage>
#include <cstdint>
#include <span>
#include <string_view>

#include "map/ViewOptions.h"

namespace aerotrace {

class Station;
struct StationOptions;

// What a change redraws: "full" reprojects and rebuilds the static layer, "static" rebuilds
// the static layer, "none" waits for the next periodic redraw.
enum class Redraw : int { None = 0, Static = 1, Full = 2 };

// --- Toggles ---------------------------------------------------------------------------------

enum class Toggle : int {
    // Menu "View".
    Aircraft,
    Grid,
    Crosshair,
    States,
    StateNames,
    Towns,
    DetailedMaps,
    Airports,
    AirportIls,
    AirportAltitude,
    RangeRings,
    Receiver,
    MaximumRange,
    GroundRadar,
    AtsRoutes,
    Gpx,
    OsmBackground,
    SrtmBackground,
    // Menu "Config".
    RandomLabelColour,
    ShowPredictedPosition,
    ColourByAltitude,
    AllAirTargetsWithin180NM,
    AllSurfaceTargetsWithin45NM,
    HideAfter20s,
    ShowMinimum,
    OverlayOpaque,
};

struct ToggleInfo {
    Toggle toggle;
    std::string_view menu;      // "View" or "Config"
    std::string_view menuItem;  // e.g. "Aircraft1"
    std::string_view caption;
    std::string_view shortcut;  // e.g. "Ctrl+A"; empty when none
    bool defaultValue;
    std::string_view key;  // settings key; empty when not stored
    Redraw redraw;
};

std::span<const ToggleInfo> toggleItems();
const ToggleInfo& toggleInfo(Toggle toggle);
bool toggleValue(const ViewOptions& view, const StationOptions& station, Toggle toggle);
void setToggleValue(ViewOptions& view, StationOptions& station, Toggle toggle, bool value);

// --- Radio groups ----------------------------------------------------------------------------

enum class Choice : int {
    RangeRings,            // Config "Range Rings", RangeRingSet
    AirportNames,          // Config "Airport Names", AirportNames
    Symbol,                // Config "Aircraft track" -> "Symbol", SymbolMode
    Label,                 // Config "Aircraft track" -> "Label", LabelFormat
    TransitionAltitude,    // Config "Transition Altitude / FL": 5000, 6000, 7000, 8000 ft
    Coordinates,           // Config "Coordinates", CoordinateFormat
    Heading,               // Config "Heading": 0 "0 ... 360", 1 "-180 ... +180"
    MaximumRange,          // Config "Maximum Range", RangeDisplay
    BackgroundSource,      // Config "Background Picture", BackgroundSource
    Towns,                 // Config "Towns", TownSize
    BackgroundColourMode,  // Colors "Background Picture", BackgroundColourMode
};

struct ChoiceItemInfo {
    std::string_view menuItem;
    std::string_view caption;
    std::string_view key;  // the checked state of this item is stored under it
    int value;             // the option's value when this item is checked
};

struct ChoiceInfo {
    Choice choice;
    std::string_view menu;                  // "Config" or "Colors"
    std::string_view caption;               // the group's submenu caption
    std::span<const ChoiceItemInfo> items;  // in menu order
    int defaultValue;
    Redraw redraw;
};

std::span<const ChoiceInfo> choiceGroups();
const ChoiceInfo& choiceInfo(Choice choice);
int choiceValue(const ViewOptions& view, Choice choice);
// A value that belongs to no item of the group sets the group's default.
void setChoiceValue(ViewOptions& view, Choice choice, int value);

// --- Colours ---------------------------------------------------------------------------------

enum class Colour : int {
    Background,
    AircraftLabel,
    Grid,
    Crosshair,
    Borders,
    StateNames,
    Towns,
    Airports,
    RangeRings,
    Receiver,
    MaximumRange,
    GroundRadar,
    AtsRoutes,
    Gpx,
    TextOverlay,
    CentreText,  // the fixed blue of the centre coordinates: no menu item, no key
};

struct ColourInfo {
    Colour colour;
    std::string_view menuItem;  // empty for the centre text
    std::string_view caption;
    uint32_t defaultValue;  // 0x00BBGGRR
    std::string_view key;   // empty for the centre text
};

std::span<const ColourInfo> colourItems();  // the fifteen menu colours, then the centre text
const ColourInfo& colourInfo(Colour colour);
uint32_t colourValue(const MapColours& colours, Colour colour);
// A value above 0xFFFFFF is no colour: the item takes its default.
void setColourValue(MapColours& colours, Colour colour, uint32_t value);

// The menu caption of the "Aircraft Label" colour, which tells whether "random color" is on.
std::string_view aircraftLabelCaption(const ViewOptions& view);

// The 10 x 10 menu picture of a colour item: the square (1, 1) .. (9, 9) in the colour, the
// rest transparent.
QImage colourSwatch(uint32_t bgr);

// --- Bad input -------------------------------------------------------------------------------

// Puts every choice and colour that holds no valid value back to its default (after the
// settings file or a position file filled them).
void sanitize(ViewOptions& view);

// --- Commands: a menu click with its side effects and its redraw ------------------------------

// Flips a toggle. "show Minimum " switched on also checks "maximum Range".
void toggleClick(Station& station, Toggle toggle);
// Checks an item of a radio group. A range ring set also checks "Range Rings", a range
// display also "maximum Range"; a town size reloads the towns.
void choiceClick(Station& station, Choice choice, int value);
// A colour chosen in the colour dialog. A label colour switches "random color" off.
void colourChosen(Station& station, Colour colour, uint32_t bgr);
// "set to defaults": every colour, the colour mode and "random color"; no view toggle.
void defaults1Click(Station& station);

}  // namespace aerotrace
