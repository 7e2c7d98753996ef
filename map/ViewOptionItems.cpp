/*
 * Describes the map's menu options in constant tables and applies clicks on them to the view and
 * station options. Each option has an identifier that leads both to its table row, with texts, key
 * and redraw kind, and through a switch to the field holding its value. Values of radio groups and
 * colours are checked against the tables when written, and a bad one becomes the default. The
 * click functions change the options first, with their side effects on related options, and
 * request the repaint last.
 */
#include "map/ViewOptionItems.h"

#include <QPainter>
#include <array>

#include "station/Station.h"

namespace aerotrace {

namespace {

using enum Redraw;

// The rows are found by their identifier, not by position, so their order matters only to those
// who walk the whole list. A new toggle needs a row here and a case in toggleRef; without the row,
// its lookup would return the first entry.
constexpr ToggleInfo kToggles[] = {
    {Toggle::Aircraft, "View", "Aircraft1", "Aircraft", "Ctrl+A", true, "ViewAircraft", Full},
    {Toggle::Grid, "View", "Grid1", "Lat/Long.-Grid", "Ctrl+L", true, "ViewGrid", Full},
    {Toggle::Crosshair, "View", "Crosshair1", "Crosshair", "Ctrl+X", true, "ViewCrosshair", Full},
    {Toggle::States, "View", "States1", "States", "Ctrl+S", true, "ViewStates", Full},
    {Toggle::StateNames, "View", "Statenames1", "State Names", "Ctrl+N", true, "ViewStatenames",
     Full},
    {Toggle::Towns, "View", "Towns1", "Towns", "Ctrl+T", true, "ViewTowns", Full},
    {Toggle::DetailedMaps, "View", "Detailedmaps1", "Detailed maps only", "Ctrl+D", false,
     "ViewDetailedmaps", Full},
    {Toggle::Airports, "View", "Airports1", "Airports", "Ctrl+P", true, "ViewAirports", Full},
    {Toggle::AirportIls, "View", "AirportILS1", "Airport ILS", "Ctrl+I", false, "ViewAirportILS",
     Full},
    {Toggle::AirportAltitude, "View", "AirportAltitude1", "Airport Altitude", "Ctrl+H", true,
     "ViewAirportAltitude", Static},
    {Toggle::RangeRings, "View", "RangeCircles1", "Range Rings", "Ctrl+R", false,
     "ViewRangeCircles", Static},
    {Toggle::Receiver, "View", "Receiver1", "Receiver", "", true, "ViewReceiver", Static},
    {Toggle::MaximumRange, "View", "maximumrange1", "maximum Range", "", false, "ViewRangeMax",
     Full},
    {Toggle::GroundRadar, "View", "GroundRADAR1", "Ground RADAR", "", false, "ViewGroundRADAR",
     Full},
    {Toggle::AtsRoutes, "View", "ATSRoutes1", "ATS-Routes", "", false, "ViewATSRoutes", Full},
    {Toggle::Gpx, "View", "GPXOverlay1", "GPX-Overlay", "", false, "ViewGPX", Full},
    {Toggle::OsmBackground, "View", "OSMbackground1", "Background picture", "Ctrl+O", false,
     "ViewOSMbackground", Static},
    {Toggle::SrtmBackground, "View", "SRTMBackground1", "SRTM-Background", "Ctrl+M", false,
     "ViewSRTMbackground", Static},
    {Toggle::RandomLabelColour, "Config", "randomcolor1", "random color", "", true,
     "TrackLabeColorRandom", None},
    {Toggle::ShowPredictedPosition, "Config", "showpredictedposition1", "show predicted position",
     "", true, "ShowPredictedPosition", None},
    {Toggle::ColourByAltitude, "Config", "colorbyaltitude1", "color by altitude", "", true,
     "ColorByAltitude", None},
    {Toggle::AllAirTargetsWithin180NM, "Config", "allairtargetswithin180NM1",
     "all air targets are within 180 NM", "", false, "SingleFrameDetectAir", None},
    {Toggle::AllSurfaceTargetsWithin45NM, "Config", "allsurfacetargetswithin45NM1",
     "all surface targets are within 45 NM", "", false, "SingleFrameDetectSurface", None},
    {Toggle::HideAfter20s, "Config", "hideitafter20sec1", "hide it after 20 sec", "", false,
     "AircraftHide20s", None},
    {Toggle::ShowMinimum, "Config", "showMinimumonly1", "show Minimum ", "", false, "", Full},
    {Toggle::OverlayOpaque, "Config", "backgroundnottransparent1", "background not transparent", "",
     false, "OverlayBackTrans", None},
};

constexpr ChoiceItemInfo kRangeRingItems[] = {
    // The two unit items are stored under each other's key, in reading and in writing.
    {"N50NM1", "50 NM", "Rr50km", int(RangeRingSet::NauticalMiles50)},
    {"N50km1", "50 km", "Rr50NM", int(RangeRingSet::Kilometres50)},
    {"N5005ftaltitude1", "5000 ft altitude", "Rr5000f", int(RangeRingSet::Altitude5000ft)},
};
constexpr ChoiceItemInfo kAirportNameItems[] = {
    {"normal2", "normal", "AirportNameNormal", int(AirportNames::Normal)},
    {"ICAO2", "ICAO", "AirportNameICAO", int(AirportNames::Icao)},
    {"IATA2", "IATA", "AirportNameIATA", int(AirportNames::Iata)},
    {"none2", "none", "AirportNameNone", int(AirportNames::None)},
};
constexpr ChoiceItemInfo kSymbolItems[] = {
    {"circle1", "circle", "SymbolCircle", int(SymbolMode::Circle)},
    {"rectangle1", "rectangle", "SymbolRectangle", int(SymbolMode::Rectangle)},
    {"aircraft2", "aircraft", "SymbolAircraft", int(SymbolMode::Aircraft)},
};
constexpr ChoiceItemInfo kLabelItems[] = {
    {"N2lines1", "2 lines", "TrackLabel2Lines", int(LabelFormat::TwoLines)},
    {"N3lines1", "3 lines", "TrackLabel3Lines", int(LabelFormat::ThreeLines)},
    {"N4lines1", "4 lines", "TrackLabel4Lines", int(LabelFormat::FourLines)},
    {"N0Lines", "non", "TrackLabel0Lines", int(LabelFormat::None)},
};
// These values are the altitudes in feet themselves, stored as they are in transitionAltitude;
// there is no enumeration behind them.
constexpr ChoiceItemInfo kTransitionItems[] = {
    {"N5000ft1", "5000 ft", "TransAlt5000ft", 5000},
    {"N6000ft1", "6000 ft", "TransAlt6000ft", 6000},
    {"N7000ft1", "7000 ft", "TransAlt7000ft", 7000},
    {"N8000ft1", "8000 ft", "TransAlt8000ft", 8000},
};
constexpr ChoiceItemInfo kCoordinateItems[] = {
    {"N5112341", "51,1234", "Coordinates1", int(CoordinateFormat::Decimal)},
    {"N5111221", "51:11'22''", "Coordinates2", int(CoordinateFormat::MinutesSeconds)},
    {"N5111222", "51:11,22'", "Coordinates3", int(CoordinateFormat::DecimalMinutes)},
};
// The option behind this group is a bool: 1 stands for HeadingRange being true, 0 for false.
constexpr ChoiceItemInfo kHeadingItems[] = {
    {"N03601", "0 ... 360", "Heading360", 0},
    {"N03591", "-180 ... +180", "Heading180", 1},
};
constexpr ChoiceItemInfo kRangeDisplayItems[] = {
    {"showMaximumonly1", "show Maximum only", "RangeMaxMax", int(RangeDisplay::MaximumOnly)},
    {"showbyaltitude1", "show all altitudes", "RangeMaxAltitude", int(RangeDisplay::AllAltitudes)},
    {"N10000ft1", "< 10000 ft", "Range00000", int(RangeDisplay::Below10000)},
    {"N10000200001", "10000 ft...20000 ft", "Range10000", int(RangeDisplay::From10000)},
    {"N20000ft30000ft1", "20000 ft ... 30000 ft", "Range20000", int(RangeDisplay::From20000)},
    {"N30000ft1", "> 30000 ft", "Range30000", int(RangeDisplay::Above30000)},
};
constexpr ChoiceItemInfo kBackgroundSourceItems[] = {
    {"SRTM1", "SRTM", "Background_SRTM", int(BackgroundSource::Srtm)},
    {"MapQuestOSM1", "MapQuest/OSM", "Background_MPQ", int(BackgroundSource::MapQuestOsm)},
    {"MapQuestAerial1", "MapQuest/Aerial", "Background_MPQA",
     int(BackgroundSource::MapQuestAerial)},
    {"OpenStreetMap1", "OpenStreetMap", "Background_OSM", int(BackgroundSource::OpenStreetMap)},
};
constexpr ChoiceItemInfo kTownItems[] = {
    {"N1000001", ">100.000", "Town_100k", int(TownSize::Above100k)},
    {"N5000001", ">300.000", "Town_300k", int(TownSize::Above300k)},
    {"N1Million1", ">1 Million", "Town_1M", int(TownSize::Above1M)},
    {"N3Million1", ">3 Million", "Town_3M", int(TownSize::Above3M)},
};
// The identifiers do not follow the modes' names: "pale1" selects LessColour and "pale2" selects
// Pale.
constexpr ChoiceItemInfo kColourModeItems[] = {
    {"fullcolor1", "full color", "ColorOsmFull", int(BackgroundColourMode::FullColour)},
    {"pale1", "lessl color", "ColorOsmPale1", int(BackgroundColourMode::LessColour)},
    {"pale2", "pale", "ColorOsmPale2", int(BackgroundColourMode::Pale)},
    {"gray1", "gray", "ColorOsmGray", int(BackgroundColourMode::Gray)},
};

// Each row ties a group to its items, its default and the redraw after a click. The default has to
// be one of the group's own item values, because setChoiceValue falls back to it without checking
// it again. The values are plain ints so that one table type serves enumerations, feet and the
// heading flag.
constexpr ChoiceInfo kChoices[] = {
    {Choice::RangeRings, "Config", "Range Rings", kRangeRingItems, int(RangeRingSet::Kilometres50),
     Static},
    {Choice::AirportNames, "Config", "Airport Names", kAirportNameItems, int(AirportNames::Iata),
     Static},
    {Choice::Symbol, "Config", "Symbol", kSymbolItems, int(SymbolMode::Aircraft), None},
    {Choice::Label, "Config", "Label", kLabelItems, int(LabelFormat::TwoLines), None},
    {Choice::TransitionAltitude, "Config", "Transition Altitude / FL", kTransitionItems, 6000,
     None},
    {Choice::Coordinates, "Config", "Coordinates", kCoordinateItems, int(CoordinateFormat::Decimal),
     Static},
    {Choice::Heading, "Config", "Heading", kHeadingItems, 0, None},
    {Choice::MaximumRange, "Config", "Maximum Range", kRangeDisplayItems,
     int(RangeDisplay::MaximumOnly), Full},
    {Choice::BackgroundSource, "Config", "Background Picture", kBackgroundSourceItems,
     int(BackgroundSource::MapQuestOsm), None},
    {Choice::Towns, "Config", "Towns", kTownItems, int(TownSize::Above100k), Full},
    {Choice::BackgroundColourMode, "Colors", "Background Picture", kColourModeItems,
     int(BackgroundColourMode::Pale), None},
};

// Colours are 0x00BBGGRR, red in the lowest byte: 0xFFC080 is blue 255, green 192, red 128, a
// light blue, and 0x80FFFF a light yellow. The defaults here replace colour values that do not fit
// into 24 bits.
constexpr ColourInfo kColours[] = {
    {Colour::Background, "Background1", "Background", 0xFFFFFF, "ColorBack"},
    {Colour::AircraftLabel, "AircraftLabel1", "Aircraft Label: random", 0x000000, "ColorLabel"},
    {Colour::Grid, "Grid2", "Lat/Long.-Grid", 0xC0C0C0, "ColorGrid"},
    {Colour::Crosshair, "Crosshair2", "Crosshair", 0x80FF80, "ColorCrosshair"},
    {Colour::Borders, "Borders1", "State Borders", 0xC0C0C0, "ColorBorder"},
    {Colour::StateNames, "Statenames2", "State Names", 0xFFC080, "ColorStatename"},
    {Colour::Towns, "Towns2", "Towns", 0xFFC080, "ColorTowns"},
    {Colour::Airports, "Airports2", "Airports", 0xFFA080, "ColorAirport"},
    {Colour::RangeRings, "rangering1", "Range Ring", 0x80FF80, "ColorRangeCircles"},
    {Colour::Receiver, "Receiver2", "Receiver", 0x8080FF, "ColorReceiver"},
    {Colour::MaximumRange, "maximumRange2", "maximum Range", 0x000000, "ColorRangemax"},
    {Colour::GroundRadar, "GroundRADAR2", "Ground RADAR", 0x8080FF, "ColorIFF"},
    {Colour::AtsRoutes, "ATSRoutes2", "ATS-Routes", 0x80FFFF, "ColorATS"},
    {Colour::Gpx, "GPXOverlay2", "GPX-Overlay", 0x8080FF, "ColorGPX"},
    {Colour::TextOverlay, "Textoverlay1", "Text overlay", 0xFF0000, "ColorOverlay"},
    {Colour::CentreText, "", "Center coordinates", 0xFF0000, ""},
};

// A linear search by the member that holds the identifier, shared by the three kinds of table. The
// first match wins, so an identifier must not appear twice. The result refers to the constant
// table itself and stays valid for the whole run.
template <typename Table, typename Id>
const auto& findById(const Table& table, Id id, auto member) {
    for (const auto& entry : table)
        if (entry.*member == id) return entry;
    return table[0];  // unreachable: every id has its entry
}

// None matches neither test and asks for no repaint. Full and Static differ only in the first
// argument.
void redraw(Station& station, Redraw kind) {
    if (kind == Full) station.view.repaintPPI(true, true);
    if (kind == Static) station.view.repaintPPI(false, true);
}

}  // namespace

// --- Toggles ---------------------------------------------------------------------------------

std::span<const ToggleInfo> toggleItems() {
    // The span refers to the constant table, so callers may keep it and the entries in it.
    return kToggles;
}

const ToggleInfo& toggleInfo(Toggle toggle) {
    return findById(kToggles, toggle, &ToggleInfo::toggle);
}

namespace {
// The one place that ties a toggle to its field, used for reading, writing and flipping, so these
// cannot disagree. Four toggles live in the station's options rather than the view's: ground
// radar, both target range assumptions and hiding after 20 seconds.
bool& toggleRef(ViewOptions& v, StationOptions& s, Toggle toggle) {
    switch (toggle) {
        case Toggle::Aircraft:
            return v.aircraft;
        case Toggle::Grid:
            return v.grid;
        case Toggle::Crosshair:
            return v.crosshair;
        case Toggle::States:
            return v.states;
        case Toggle::StateNames:
            return v.stateNames;
        case Toggle::Towns:
            return v.towns;
        case Toggle::DetailedMaps:
            return v.detailedMapsOnly;
        case Toggle::Airports:
            return v.airports;
        case Toggle::AirportIls:
            return v.airportIls;
        case Toggle::AirportAltitude:
            return v.airportAltitude;
        case Toggle::RangeRings:
            return v.rangeRings;
        case Toggle::Receiver:
            return v.receiver;
        case Toggle::MaximumRange:
            return v.maximumRange;
        case Toggle::GroundRadar:
            return s.groundRadar;
        case Toggle::AtsRoutes:
            return v.atsRoutes;
        case Toggle::Gpx:
            return v.gpxOverlay;
        case Toggle::OsmBackground:
            return v.osmBackground;
        case Toggle::SrtmBackground:
            return v.srtmBackground;
        case Toggle::RandomLabelColour:
            return v.randomLabelColour;
        case Toggle::ShowPredictedPosition:
            return v.showPredictedPosition;
        case Toggle::ColourByAltitude:
            return v.colourByAltitude;
        case Toggle::AllAirTargetsWithin180NM:
            return s.allAirTargetsWithin180NM;
        case Toggle::AllSurfaceTargetsWithin45NM:
            return s.allSurfaceTargetsWithin45NM;
        case Toggle::HideAfter20s:
            return s.hideAfter20s;
        case Toggle::ShowMinimum:
            return v.showMinimum;
        case Toggle::OverlayOpaque:
            return v.overlayOpaque;
    }
    // Reached only by a value that is none of the cases above. The switch has no default label, so
    // a compiler that checks enumeration switches can report a toggle without a case.
    return v.aircraft;
}
}  // namespace

bool toggleValue(const ViewOptions& view, const StationOptions& station, Toggle toggle) {
    // toggleRef takes its arguments as non-const because setToggleValue writes through it. Here
    // the reference is only read, so the caller's const objects stay unchanged.
    return toggleRef(const_cast<ViewOptions&>(view), const_cast<StationOptions&>(station), toggle);
}

void setToggleValue(ViewOptions& view, StationOptions& station, Toggle toggle, bool value) {
    toggleRef(view, station, toggle) = value;
}

// --- Radio groups ----------------------------------------------------------------------------

std::span<const ChoiceInfo> choiceGroups() {
    return kChoices;
}

const ChoiceInfo& choiceInfo(Choice choice) {
    return findById(kChoices, choice, &ChoiceInfo::choice);
}

// The counterpart of setChoiceValue: whatever that stores for an item comes back as the same int.
// The field is returned unchecked, so before sanitize has run it may be a number that no item has.
int choiceValue(const ViewOptions& v, Choice choice) {
    switch (choice) {
        case Choice::RangeRings:
            return int(v.rangeRingSet);
        case Choice::AirportNames:
            return int(v.airportNames);
        case Choice::Symbol:
            return int(v.symbol);
        case Choice::Label:
            return int(v.label);
        case Choice::TransitionAltitude:
            return v.transitionAltitude;
        case Choice::Coordinates:
            return int(v.coordinateFormat);
        case Choice::Heading:
            // The flag is turned into the item values of kHeadingItems, which setChoiceValue turns
            // back.
            return v.HeadingRange ? 1 : 0;
        case Choice::MaximumRange:
            return int(v.rangeDisplay);
        case Choice::BackgroundSource:
            return int(v.backgroundSource);
        case Choice::Towns:
            return int(v.townSize);
        case Choice::BackgroundColourMode:
            return int(v.backgroundColourMode);
    }
    return 0;
}

namespace {
// Membership and not a range is tested, since item values need not be consecutive: of the
// transition altitudes 5000 and 6000 are valid, but 5500 is not.
bool isChoiceItemValue(const ChoiceInfo& info, int value) {
    for (const ChoiceItemInfo& item : info.items)
        if (item.value == value) return true;
    return false;
}
}  // namespace

void setChoiceValue(ViewOptions& v, Choice choice, int value) {
    const ChoiceInfo& info = choiceInfo(choice);
    // A value that no item of the group has is replaced and not refused, so the field is written
    // in any case: a transition altitude of 6500 is stored as 6000. The casts below rely on this
    // check, which lets only listed values become enumerators.
    if (!isChoiceItemValue(info, value)) value = info.defaultValue;
    switch (choice) {
        case Choice::RangeRings:
            v.rangeRingSet = RangeRingSet(value);
            break;
        case Choice::AirportNames:
            v.airportNames = AirportNames(value);
            break;
        case Choice::Symbol:
            v.symbol = SymbolMode(value);
            break;
        case Choice::Label:
            v.label = LabelFormat(value);
            break;
        case Choice::TransitionAltitude:
            v.transitionAltitude = value;
            break;
        case Choice::Coordinates:
            v.coordinateFormat = CoordinateFormat(value);
            break;
        case Choice::Heading:
            // Only 0 and 1 get past the check above, so anything but 1 here is the item for false.
            v.HeadingRange = value == 1;
            break;
        case Choice::MaximumRange:
            v.rangeDisplay = RangeDisplay(value);
            break;
        case Choice::BackgroundSource:
            v.backgroundSource = BackgroundSource(value);
            break;
        case Choice::Towns:
            v.townSize = TownSize(value);
            break;
        case Choice::BackgroundColourMode:
            v.backgroundColourMode = BackgroundColourMode(value);
            break;
    }
}

// --- Colours ---------------------------------------------------------------------------------

std::span<const ColourInfo> colourItems() {
    return kColours;
}

const ColourInfo& colourInfo(Colour colour) {
    return findById(kColours, colour, &ColourInfo::colour);
}

namespace {
// Works for colours as toggleRef does for toggles: one mapping for reading and writing. A colour
// added to kColours without a case here would read and overwrite the background colour.
uint32_t& colourRef(MapColours& c, Colour colour) {
    switch (colour) {
        case Colour::Background:
            return c.background;
        case Colour::AircraftLabel:
            return c.aircraftLabel;
        case Colour::Grid:
            return c.grid;
        case Colour::Crosshair:
            return c.crosshair;
        case Colour::Borders:
            return c.borders;
        case Colour::StateNames:
            return c.stateNames;
        case Colour::Towns:
            return c.towns;
        case Colour::Airports:
            return c.airports;
        case Colour::RangeRings:
            return c.rangeRings;
        case Colour::Receiver:
            return c.receiver;
        case Colour::MaximumRange:
            return c.maximumRange;
        case Colour::GroundRadar:
            return c.groundRadar;
        case Colour::AtsRoutes:
            return c.atsRoutes;
        case Colour::Gpx:
            return c.gpxOverlay;
        case Colour::TextOverlay:
            return c.textOverlay;
        case Colour::CentreText:
            return c.centreText;
    }
    return c.background;
}
}  // namespace

uint32_t colourValue(const MapColours& colours, Colour colour) {
    // The const is removed only to share colourRef; the value is copied out and nothing is
    // written.
    return colourRef(const_cast<MapColours&>(colours), colour);
}

void setColourValue(MapColours& colours, Colour colour, uint32_t value) {
    // 0xFFFFFF is the largest value accepted. With anything in the top byte, such as 0x01000000,
    // the colour gets its default from the table; the lower bytes are not kept.
    colourRef(colours, colour) = value <= 0xFFFFFF ? value : colourInfo(colour).defaultValue;
}

std::string_view aircraftLabelCaption(const ViewOptions& view) {
    // The row in kColours holds a fixed caption, while this one follows the option, which
    // colourChosen switches off and defaults1Click switches on.
    return view.randomLabelColour ? "Aircraft Label: random" : "Aircraft Label";
}

QImage colourSwatch(uint32_t bgr) {
    QImage swatch(10, 10, QImage::Format_ARGB32);
    // The fill comes first because a new QImage has undefined pixels, and the border would show
    // them.
    swatch.fill(Qt::transparent);
    const QColor colour(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    QPainter painter(&swatch);
    // A QRect made from two points includes both, so (1, 1) to (8, 8) is 8 pixels a side and
    // leaves a transparent border of one pixel in the 10 x 10 picture.
    painter.fillRect(QRect(QPoint(1, 1), QPoint(8, 8)), colour);
    return swatch;
}

void sanitize(ViewOptions& view) {
    // Every value is read and written back through its checking setter: valid ones stay as they
    // are, others become their default. Running it again changes nothing. Toggles are left out, as
    // a bool has no value to reject.
    for (const ChoiceInfo& info : kChoices)
        setChoiceValue(view, info.choice, choiceValue(view, info.choice));
    for (const ColourInfo& info : kColours)
        setColourValue(view.colours, info.colour, colourValue(view.colours, info.colour));
}

// --- Commands --------------------------------------------------------------------------------

void toggleClick(Station& station, Toggle toggle) {
    ViewOptions& view = station.view.options;
    // A reference to the field itself, so the corrections below change the stored option and not a
    // copy.
    bool& value = toggleRef(view, station.options, toggle);
    value = !value;
    if (toggle == Toggle::OsmBackground) {
        // Only a picture made for this view can be shown, and only one picture at a time.
        if (!station.view.tileAnchor.valid) value = false;
        // Switching a picture on switches the other off; switching it off leaves the other alone.
        if (value) view.srtmBackground = false;
    }
    if (toggle == Toggle::SrtmBackground) {
        // The SRTM picture has an anchor of its own, so it can be shown even if no tile picture is
        // valid, and the other way round.
        if (!station.view.srtmAnchor.valid) value = false;
        if (value) view.osmBackground = false;
    }
    // Goes one way only: switching the minimum on brings up the maximum range display, switching
    // it off leaves that display as it is.
    if (toggle == Toggle::ShowMinimum && value) view.maximumRange = true;
    // Comes last so that the repaint sees the corrected options. It also runs when the missing
    // picture has just undone the click.
    redraw(station, toggleInfo(toggle).redraw);
}

void choiceClick(Station& station, Choice choice, int value) {
    ViewOptions& view = station.view.options;
    // A picture of other tiles than the chosen ones is not shown any more.
    if (choice == Choice::BackgroundSource && value != int(BackgroundSource::Srtm) &&
        value != int(view.backgroundSource))
        station.view.tileAnchor.valid = false;
    // Has to follow the comparison above, which needs the source chosen before. Changing from
    // MapQuestOsm to Srtm keeps the tile picture valid; changing back from Srtm to MapQuestOsm
    // invalidates it, even though it may hold those very tiles.
    setChoiceValue(view, choice, value);
    // Choosing a kind of ring also switches the rings on, so the choice has a visible effect; the
    // maximum range group does the same.
    if (choice == Choice::RangeRings) view.rangeRings = true;
    if (choice == Choice::MaximumRange) view.maximumRange = true;
    // Called after the new size is stored, so that a reload can go by it, and before the repaint,
    // so that the map is drawn with the reloaded towns. The callback may be unset.
    if (choice == Choice::Towns && station.view.reloadTowns) station.view.reloadTowns();
    redraw(station, choiceInfo(choice).redraw);
}

void colourChosen(Station& station, Colour colour, uint32_t bgr) {
    ViewOptions& view = station.view.options;
    // A colour beyond 24 bits ends up as the default of that entry, not as the colour held before.
    setColourValue(view.colours, colour, bgr);
    // The chosen colour is to be seen: the labels stop taking the aircraft's colour.
    if (colour == Colour::AircraftLabel) view.randomLabelColour = false;
    // Colour rows carry no redraw kind; every colour change asks for the same static repaint.
    redraw(station, Static);
}

void defaults1Click(Station& station) {
    ViewOptions& view = station.view.options;
    // The values come from the initialisers of MapColours and not from kColours, so a default
    // changed in one place must be changed in the other too.
    view.colours = MapColours{};
    // The mode is applied while tiles are painted, so a tile picture already made keeps its
    // colours until it is generated again. The other radio groups are not reset here.
    view.backgroundColourMode = BackgroundColourMode::Pale;
    view.randomLabelColour = true;
    redraw(station, Static);
}

}  // namespace aerotrace
