#include "persist/InitKeys.h"

#include <array>
#include <utility>

#include "station/Station.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

using initfile::SettingLine;

// An accessor that returns a reference into the station, so the same function serves for reading
// and for storing a setting. It is a plain function pointer: a lambda without captures converts to
// it, which is what lets the tables below be constexpr arrays.
template <typename T>
using Field = T& (*)(Station&);

// WhenOn leaves the line out while the flag is off. A missing line runs no read function, so after
// a restart such a flag has whatever value it had before the file was read, not a stored "0".
enum class Written { Always, WhenOn };

// The message shows the line without its padding: a ServerPort line with the value 99999 is
// reported as "##error init file:ServerPort=99999".
void conversionError(Station& s, const SettingLine& line) {
    s.memo1.add(std::string(initfile::kConversionError) + line.stripped);
}

// The result has no line end; InitFile::text appends CR LF to each line it gets.
std::string lineOf(const std::string& key, const std::string& value) {
    return initfile::settingLine(key, value);
}

// --- Builders for the value forms --------------------------------------------------------------

InitKey flagKey(std::string name, Written written, Field<bool> field) {
    // Any value other than "1" stores false, and no error is reported for it. The name goes both
    // into the key, for the lookup, and into the write function, which has to build the line by
    // itself.
    return {name,
            [field](Station& s, const SettingLine& l) { field(s) = initfile::flagValue(l.value); },
            [name, written, field](Station& s) -> std::string {
                const bool on = field(s);
                // The empty string tells InitFile::text to skip this key.
                if (written == Written::WhenOn && !on) return {};
                return lineOf(name, initfile::flagText(on));
            }};
}

// A when-on key whose line with "1" runs a click action (which may flip the option).
InitKey actionKey(std::string name, std::function<bool(Station&)> on,
                  std::function<void(Station&)> click) {
    // The state is read through one function and changed through another, because a click handler
    // may do more than set a field. A value of "0" does not switch anything off; it is simply
    // passed over.
    return {name,
            [click](Station& s, const SettingLine& l) {
                if (initfile::flagValue(l.value)) click(s);
            },
            [name, on](Station& s) -> std::string {
                return on(s) ? lineOf(name, "1") : std::string();
            }};
}

// One option of a radio group: written with "1" only while chosen. choose gets whether the
// value was "1".
InitKey choiceKey(std::string name, std::function<bool(Station&)> chosen,
                  std::function<void(Station&, bool)> choose) {
    // The value is handed on as a bool rather than tested here, so each caller decides what a "0"
    // means: most ignore it, while the transition altitude keys take it like a "1".
    return {name,
            [choose](Station& s, const SettingLine& l) { choose(s, initfile::flagValue(l.value)); },
            [name, chosen](Station& s) -> std::string {
                return chosen(s) ? lineOf(name, "1") : std::string();
            }};
}

// A radio group over an enumerated field: "1" chooses the option; other values leave the
// choice as it is (an item cannot be left unchecked in the data).
template <typename Enum>
void addChoiceGroup(std::vector<InitKey>& keys, Enum& (*field)(Station&),
                    std::initializer_list<std::pair<const char*, Enum>> options) {
    for (const auto& [name, value] : options) {
        // The lambdas outlive the list of options, so they hold their own copy of the value. At
        // most one option equals the field when saving, which gives one line per group, or none if
        // the field has a value that is not listed. When reading, the last line with "1" wins.
        const Enum option = value;
        keys.push_back(choiceKey(
            name, [field, option](Station& s) { return field(s) == option; },
            [field, option](Station& s, bool one) {
                if (one) field(s) = option;
            }));
    }
}

// integer: a value outside [low, high] or no number at all gets the fall-back.
InitKey integerKey(std::string name, Field<int32_t> field, int32_t low, int32_t high,
                   std::function<int32_t(Station&)> fallback) {
    // A value may be read in decimal or in hexadecimal after "$", but it is written back in
    // decimal. The bounds and the fall-back function are copied into the read function, as they
    // are needed long after this call has returned.
    return {name,
            [=](Station& s, const SettingLine& l) {
                int32_t v = 0;
                // Both limits are inclusive. A text that is no number and a number out of range
                // take the same path: one message, then the fall-back.
                if (initfile::integerValue(l.value, v) && v >= low && v <= high) {
                    field(s) = v;
                    return;
                }
                conversionError(s, l);
                // The fall-back is asked for only now, with the station at hand, so it can depend
                // on what earlier lines have set.
                field(s) = fallback(s);
            },
            [name, field](Station& s) { return lineOf(name, initfile::integerText(field(s))); }};
}

// A fall-back that returns the present value, so integerKey's assignment after a bad line changes
// nothing. The value is fetched when the bad line is met, not when the table is built.
std::function<int32_t(Station&)> keepValue(Field<int32_t> field) {
    return [field](Station& s) { return field(s); };
}

// hex32 colour 0x00BBGGRR; a bad value leaves it unchanged.
InitKey colourKey(std::string name, Field<uint32_t> field) {
    return {name,
            [field](Station& s, const SettingLine& l) {
                int32_t v = 0;
                // The cast turns negative numbers into large unsigned ones, so one comparison
                // rejects both ends: "$FFFFFFFF" arrives as -1, becomes 4294967295 and fails,
                // while "$00FFFFFF" is the highest value that passes.
                if (initfile::integerValue(l.value, v) && static_cast<uint32_t>(v) <= 0xFFFFFFu)
                    field(s) = static_cast<uint32_t>(v);
                else
                    conversionError(s, l);
            },
            [name, field](Station& s) { return lineOf(name, initfile::hex32Text(field(s))); }};
}

InitKey textKey(std::string name, Field<std::string> field) {
    // There is no error path for texts: the value without its first and last character is stored
    // as it is. A line with the value "" is long enough to count as a setting (30 + 2 + 2 = 34
    // characters), so it replaces the present text with an empty one.
    return {name,
            [field](Station& s, const SettingLine& l) { field(s) = initfile::textValue(l.value); },
            [name, field](Station& s) { return lineOf(name, initfile::quotedText(field(s))); }};
}

// --- Window places ---------------------------------------------------------------------------

constexpr int32_t kCoordinateLimit = 32767;  // pixels; anything farther is no screen place

using PlaceField = int32_t WindowPlace::*;
// Each suffix is joined to a window's prefix to form a key, such as "TableForm" and "Left" to
// "TableFormLeft". The member pointer picks the matching field in whichever WindowPlace the key
// belongs to, and the order here is the order of the four lines in the file.
constexpr std::array<std::pair<const char*, PlaceField>, 4> kPlaceFields{{
    {"Left", &WindowPlace::left},
    {"Top", &WindowPlace::top},
    {"Width", &WindowPlace::width},
    {"Height", &WindowPlace::height},
}};

// Left and top may range from -32767 to 32767, since a window can stand on a screen to the left of
// or above the main one; width and height start at 0. When the result is false, v may still hold
// the rejected number, so callers must not use it then.
bool placeValue(const SettingLine& l, PlaceField f, int32_t& v) {
    const bool size = f == &WindowPlace::width || f == &WindowPlace::height;
    return initfile::integerValue(l.value, v) && v <= kCoordinateLimit &&
           v >= (size ? 0 : -kCoordinateLimit);
}

void addMainWindowPlace(std::vector<InitKey>& keys) {
    for (const auto& [suffix, f] : kPlaceFields) {
        const std::string name = std::string("Form") + suffix;
        // The lambdas take the member pointer by value, as they do in addSubWindowPlace, and keep
        // no tie to the loop variable.
        const PlaceField field = f;
        keys.push_back({name,
                        [field](Station& s, const SettingLine& l) {
                            int32_t v = 0;
                            if (placeValue(l, field, v))
                                s.windows.main.*field = v;
                            else
                                conversionError(s, l);
                            // The table window follows the main window field by field, also after
                            // a bad line, when the main window's unchanged value is copied.
                            // TableForm lines read later replace the copy; a file without them
                            // leaves the table window at the main window's place.
                            s.windows.table.*field = s.windows.main.*field;
                        },
                        [name, field](Station& s) {
                            return lineOf(name, initfile::integerText(s.windows.main.*field));
                        }});
    }
}

// A sub-window's place; a bad value falls back to the main window's.
void addSubWindowPlace(std::vector<InitKey>& keys, const char* prefix,
                       WindowPlace& (*place)(Station&)) {
    for (const auto& [suffix, f] : kPlaceFields) {
        const std::string name = std::string(prefix) + suffix;
        const PlaceField field = f;
        keys.push_back({name,
                        [place, field](Station& s, const SettingLine& l) {
                            int32_t v = 0;
                            if (placeValue(l, field, v)) {
                                place(s).*field = v;
                            } else {
                                conversionError(s, l);
                                // This takes the main window's value as it stands at this moment.
                                // It is the saved place only if the Form lines have been read
                                // already, which is why makeKeys puts the main window first.
                                place(s).*field = s.windows.main.*field;
                            }
                        },
                        [name, place, field](Station& s) {
                            return lineOf(name, initfile::integerText(place(s).*field));
                        }});
    }
}

// --- The table ----------------------------------------------------------------------------------

void addViewKeys(std::vector<InitKey>& keys) {
    // The accessors state where each flag lives, and that is not uniform: ViewGroundRADAR belongs
    // to s.options, while the others are in s.view.options. ViewDetailedmaps with "1" sets
    // detailedMapsOnly.
    constexpr std::pair<const char*, Field<bool>> kView[] = {
        {"ViewAircraft", [](Station& s) -> bool& { return s.view.options.aircraft; }},
        {"ViewGrid", [](Station& s) -> bool& { return s.view.options.grid; }},
        {"ViewCrosshair", [](Station& s) -> bool& { return s.view.options.crosshair; }},
        {"ViewStates", [](Station& s) -> bool& { return s.view.options.states; }},
        {"ViewStatenames", [](Station& s) -> bool& { return s.view.options.stateNames; }},
        {"ViewTowns", [](Station& s) -> bool& { return s.view.options.towns; }},
        {"ViewDetailedmaps", [](Station& s) -> bool& { return s.view.options.detailedMapsOnly; }},
        {"ViewAirports", [](Station& s) -> bool& { return s.view.options.airports; }},
        {"ViewAirportILS", [](Station& s) -> bool& { return s.view.options.airportIls; }},
        {"ViewAirportAltitude", [](Station& s) -> bool& { return s.view.options.airportAltitude; }},
        {"ViewRangeCircles", [](Station& s) -> bool& { return s.view.options.rangeRings; }},
        {"ViewReceiver", [](Station& s) -> bool& { return s.view.options.receiver; }},
        {"ViewRangeMax", [](Station& s) -> bool& { return s.view.options.maximumRange; }},
        {"ViewGroundRADAR", [](Station& s) -> bool& { return s.options.groundRadar; }},
        {"ViewATSRoutes", [](Station& s) -> bool& { return s.view.options.atsRoutes; }},
        {"ViewGPX", [](Station& s) -> bool& { return s.view.options.gpxOverlay; }},
        {"ViewOSMbackground", [](Station& s) -> bool& { return s.view.options.osmBackground; }},
        {"ViewSRTMbackground", [](Station& s) -> bool& { return s.view.options.srtmBackground; }},
    };
    // These flags are written even when off, because a "0" line is what turns off a flag that is
    // on before the file is read.
    for (const auto& [name, field] : kView) keys.push_back(flagKey(name, Written::Always, field));

    // The key names do not always match the field names: ColorIFF holds the colour of groundRadar,
    // and ColorBack that of the background. Each colour is written as "$" and eight digits, of
    // which the first two are zero for any value accepted by colourKey.
    constexpr std::pair<const char*, Field<uint32_t>> kColours[] = {
        {"ColorGrid", [](Station& s) -> uint32_t& { return s.view.options.colours.grid; }},
        {"ColorCrosshair",
         [](Station& s) -> uint32_t& { return s.view.options.colours.crosshair; }},
        {"ColorBorder", [](Station& s) -> uint32_t& { return s.view.options.colours.borders; }},
        {"ColorStatename",
         [](Station& s) -> uint32_t& { return s.view.options.colours.stateNames; }},
        {"ColorTowns", [](Station& s) -> uint32_t& { return s.view.options.colours.towns; }},
        {"ColorReceiver", [](Station& s) -> uint32_t& { return s.view.options.colours.receiver; }},
        {"ColorRangemax",
         [](Station& s) -> uint32_t& { return s.view.options.colours.maximumRange; }},
        {"ColorAirport", [](Station& s) -> uint32_t& { return s.view.options.colours.airports; }},
        {"ColorATS", [](Station& s) -> uint32_t& { return s.view.options.colours.atsRoutes; }},
        {"ColorGPX", [](Station& s) -> uint32_t& { return s.view.options.colours.gpxOverlay; }},
        {"ColorRangeCircles",
         [](Station& s) -> uint32_t& { return s.view.options.colours.rangeRings; }},
        {"ColorIFF", [](Station& s) -> uint32_t& { return s.view.options.colours.groundRadar; }},
        {"ColorBack", [](Station& s) -> uint32_t& { return s.view.options.colours.background; }},
        {"ColorLabel",
         [](Station& s) -> uint32_t& { return s.view.options.colours.aircraftLabel; }},
        {"ColorOverlay",
         [](Station& s) -> uint32_t& { return s.view.options.colours.textOverlay; }},
    };
    for (const auto& [name, field] : kColours) keys.push_back(colourKey(name, field));
}

void addDisplayKeys(std::vector<InitKey>& keys) {
    // The value is stored in overlayOpaque without being inverted, so "1" under this key makes
    // overlayOpaque true.
    keys.push_back(flagKey("OverlayBackTrans", Written::Always,
                           [](Station& s) -> bool& { return s.view.options.overlayOpaque; }));
    keys.push_back(flagKey("ShowPredictedPosition", Written::Always, [](Station& s) -> bool& {
        return s.view.options.showPredictedPosition;
    }));
    keys.push_back(flagKey("ColorByAltitude", Written::Always,
                           [](Station& s) -> bool& { return s.view.options.colourByAltitude; }));
    keys.push_back(flagKey("SingleFrameDetectAir", Written::Always,
                           [](Station& s) -> bool& { return s.options.allAirTargetsWithin180NM; }));
    keys.push_back(flagKey("SingleFrameDetectSurface", Written::Always, [](Station& s) -> bool& {
        return s.options.allSurfaceTargetsWithin45NM;
    }));

    // The altitude is set by the key whatever its value.
    for (const int32_t feet : {5000, 6000, 7000, 8000}) {
        // For 5000 the key is "TransAlt5000ft". Saving writes only the line for the altitude in
        // force, or none if it is not one of these four. If a file holds several of the lines, the
        // last one decides, even when its value is "0".
        keys.push_back(choiceKey(
            "TransAlt" + std::to_string(feet) + "ft",
            [feet](Station& s) { return s.view.options.transitionAltitude == feet; },
            [feet](Station& s, bool) { s.view.options.transitionAltitude = feet; }));
    }
    addChoiceGroup<LabelFormat>(keys,
                                [](Station& s) -> LabelFormat& { return s.view.options.label; },
                                {{"TrackLabel2Lines", LabelFormat::TwoLines},
                                 {"TrackLabel3Lines", LabelFormat::ThreeLines},
                                 {"TrackLabel4Lines", LabelFormat::FourLines},
                                 {"TrackLabel0Lines", LabelFormat::None}});
    // The spelling of the key is part of the file format. Names are looked up by exact match, so
    // with any other spelling here the lines already saved under this name would be passed over
    // without a message.
    keys.push_back(flagKey("TrackLabeColorRandom", Written::Always,
                           [](Station& s) -> bool& { return s.view.options.randomLabelColour; }));
    addChoiceGroup<SymbolMode>(keys,
                               [](Station& s) -> SymbolMode& { return s.view.options.symbol; },
                               {{"SymbolCircle", SymbolMode::Circle},
                                {"SymbolRectangle", SymbolMode::Rectangle},
                                {"SymbolAircraft", SymbolMode::Aircraft}});
    // Here too the file carries the chosen option as a key with "1" and not as a number, so the
    // order or the numbering of the enumeration can change without affecting saved files.
    addChoiceGroup<BackgroundColourMode>(
        keys,
        [](Station& s) -> BackgroundColourMode& { return s.view.options.backgroundColourMode; },
        {{"ColorOsmFull", BackgroundColourMode::FullColour},
         {"ColorOsmPale1", BackgroundColourMode::LessColour},
         {"ColorOsmPale2", BackgroundColourMode::Pale},
         {"ColorOsmGray", BackgroundColourMode::Gray}});
    // The names of the first two are crossed, in both directions: "Rr50km" carries "50 NM".
    addChoiceGroup<RangeRingSet>(
        keys, [](Station& s) -> RangeRingSet& { return s.view.options.rangeRingSet; },
        {{"Rr50km", RangeRingSet::NauticalMiles50},
         {"Rr50NM", RangeRingSet::Kilometres50},
         {"Rr5000f", RangeRingSet::Altitude5000ft}});
    addChoiceGroup<AirportNames>(
        keys, [](Station& s) -> AirportNames& { return s.view.options.airportNames; },
        {{"AirportNameNormal", AirportNames::Normal},
         {"AirportNameICAO", AirportNames::Icao},
         {"AirportNameIATA", AirportNames::Iata},
         {"AirportNameNone", AirportNames::None}});

    // The position in this list is the choice number given to checkedDropAircraft and
    // clickDropAircraft, so 0 stands for "AircraftDrop20s" and 5 for "AircraftDrop10houre".
    // Reordering the names alone would tie them to other choices. choiceKey takes the name as a
    // std::string, so the keys do not depend on this local array.
    const char* kDrop[] = {"AircraftDrop20s",   "AircraftDrop1min",  "AircraftDrop5min",
                           "AircraftDrop30min", "AircraftDrop1hour", "AircraftDrop10houre"};
    for (int choice = 0; choice < 6; ++choice) {
        keys.push_back(choiceKey(
            kDrop[choice],
            [choice](Station& s) { return checkedDropAircraft(s.options) == choice; },
            [choice](Station& s, bool one) {
                if (one) clickDropAircraft(s.options, choice);
            }));
    }
    // No line is written while this is off, so a file without it leaves hideAfter20s as it was
    // before loading.
    keys.push_back(flagKey("AircraftHide20s", Written::WhenOn,
                           [](Station& s) -> bool& { return s.options.hideAfter20s; }));
    addChoiceGroup<CoordinateFormat>(
        keys, [](Station& s) -> CoordinateFormat& { return s.view.options.coordinateFormat; },
        {{"Coordinates1", CoordinateFormat::Decimal},
         {"Coordinates2", CoordinateFormat::MinutesSeconds},
         {"Coordinates3", CoordinateFormat::DecimalMinutes}});
}

void addDecoderAndListKeys(std::vector<InitKey>& keys) {
    // The clock is compared with exact frequencies, so a tagClockHz that is neither 12 nor 20 MHz
    // writes neither line. Reading goes through the decoder's click handler instead of setting
    // tagClockHz directly.
    keys.push_back(choiceKey(
        "Tag12MHz", [](Station& s) { return s.options.tagClockHz == 12'000'000; },
        [](Station& s, bool one) {
            if (one) s.decoderLink.kestrel.N12MHz1Click();
        }));
    keys.push_back(choiceKey(
        "Tag20MHz", [](Station& s) { return s.options.tagClockHz == 20'000'000; },
        [](Station& s, bool one) {
            if (one) s.decoderLink.kestrel.N20MHz1Click();
        }));
    // The decoder is not connected while the file is read: these clicks send nothing.
    keys.push_back(actionKey(
        "TagActive", [](Station& s) { return s.decoderLink.settings.timeTagOn; },
        [](Station& s) { s.decoderLink.kestrel.usetimetag1Click(); }));
    // This key and BeastMLAT further down both report beastTimeTag, so both lines are written
    // while it is on. This one is applied through the click handler, the other by storing the
    // flag.
    keys.push_back(actionKey(
        "TagActiveBeast", [](Station& s) { return s.decoderLink.settings.beastTimeTag; },
        [](Station& s) { s.decoderLink.beast.enabletimetag1Click(); }));
    keys.push_back(flagKey("Memo1ListAllFrames", Written::WhenOn,
                           [](Station& s) -> bool& { return s.options.rawListing; }));
    // LoadInit clears decodedListVisible before the first line is applied, so for this key a
    // missing line does mean off.
    keys.push_back(flagKey("Memo2visible", Written::WhenOn,
                           [](Station& s) -> bool& { return s.options.decodedListVisible; }));
    keys.push_back(actionKey(
        "HeartBeatActive", [](Station& s) { return s.decoderLink.settings.heartbeatOn; },
        [](Station& s) { s.decoderLink.kestrel.enableheartbeat1Click(); }));
    // Heading360 and Heading180 share the one flag HeadingRange: false writes the first, true the
    // second. So a saved file has exactly one of the two lines.
    keys.push_back(choiceKey(
        "Heading360", [](Station& s) { return !s.view.options.HeadingRange; },
        [](Station& s, bool one) {
            if (one) s.view.N03601Click();
        }));
    keys.push_back(choiceKey(
        "Heading180", [](Station& s) { return s.view.options.HeadingRange; },
        [](Station& s, bool one) {
            if (one) s.view.N03591Click();
        }));
    // A plain choice group is enough here, as in the two groups that follow: reading sets the
    // field and calls nothing else in the station.
    addChoiceGroup<RangeDisplay>(
        keys, [](Station& s) -> RangeDisplay& { return s.view.options.rangeDisplay; },
        {{"RangeMaxMax", RangeDisplay::MaximumOnly},
         {"RangeMaxAltitude", RangeDisplay::AllAltitudes},
         {"Range00000", RangeDisplay::Below10000},
         {"Range10000", RangeDisplay::From10000},
         {"Range20000", RangeDisplay::From20000},
         {"Range30000", RangeDisplay::Above30000}});
    addChoiceGroup<BackgroundSource>(
        keys, [](Station& s) -> BackgroundSource& { return s.view.options.backgroundSource; },
        {{"Background_SRTM", BackgroundSource::Srtm},
         {"Background_MPQ", BackgroundSource::MapQuestOsm},
         {"Background_MPQA", BackgroundSource::MapQuestAerial},
         {"Background_OSM", BackgroundSource::OpenStreetMap}});
    addChoiceGroup<TownSize>(keys, [](Station& s) -> TownSize& { return s.view.options.townSize; },
                             {{"Town_100k", TownSize::Above100k},
                              {"Town_300k", TownSize::Above300k},
                              {"Town_1M", TownSize::Above1M},
                              {"Town_3M", TownSize::Above3M}});

    constexpr std::pair<const char*, DecoderChoice> kDecoders[] = {
        {"DecoderKestrel", DecoderChoice::Kestrel},
        {"DecoderGNS5890", DecoderChoice::GNS5890},
        {"DecoderRxcontrol", DecoderChoice::RxControl},
        {"DecoderBeast", DecoderChoice::Beast},
    };
    // The choice is made through chooseDecoder and not by setting settings.choice, which is why
    // this loop builds its keys with choiceKey instead of using addChoiceGroup.
    for (const auto& [name, value] : kDecoders) {
        const DecoderChoice choice = value;
        keys.push_back(choiceKey(
            name, [choice](Station& s) { return s.decoderLink.settings.choice == choice; },
            [choice](Station& s, bool one) {
                if (one) s.decoderLink.chooseDecoder(choice);
            }));
    }
    // In a saved file this line comes after TagActiveBeast and stores true directly. With both
    // lines present, beastTimeTag therefore ends up on, whatever the click before it has done to
    // the flag.
    keys.push_back(flagKey("BeastMLAT", Written::WhenOn, [](Station& s) -> bool& {
        return s.decoderLink.settings.beastTimeTag;
    }));
    keys.push_back(flagKey("BeastDF11u17", Written::WhenOn, [](Station& s) -> bool& {
        return s.decoderLink.settings.beastOnlyDf11And17;
    }));
    keys.push_back(flagKey("BeastNoCRC", Written::WhenOn, [](Station& s) -> bool& {
        return s.decoderLink.settings.beastNoCrcCheck;
    }));
    keys.push_back(flagKey("BeastNoDF045", Written::WhenOn, [](Station& s) -> bool& {
        return s.decoderLink.settings.beastSuppressDf045;
    }));
    keys.push_back(flagKey("BeastBinary", Written::WhenOn,
                           [](Station& s) -> bool& { return s.options.beastBinaryFormat; }));
}

// A "load Maps" entry is disabled while its region's files are missing and once it is loaded.
bool regionEntryEnabled(const Station& s, std::size_t region) {
    const MapRegion& r = s.maps.regions[region];
    // Both the read and the write function of a region key rest on this one test, so they agree on
    // which regions can still be loaded.
    return r.enabled && !r.checked;
}

void addRegionKeys(std::vector<InitKey>& keys) {
    // The position of a name is the region number used for s.maps.regions and loadRegion, so this
    // order must match theirs. The array has a fixed size: a name too many does not compile, but a
    // name too few leaves a null pointer, from which the std::string below must not be built.
    constexpr const char* kRegions[kMapRegionCount] = {
        "MapsEuWest",          "MapsEuUK",
        "MapsEuNorth",         "MapsEuSouth",
        "MapsEuEast",          "MapsEuBalkan",
        "MapsRussia",          "MapsAfrica",
        "MapsAsiaWest",        "MapsAsiaCentre",
        "MapsAsiaEast",        "MapsAntarctica",
        "MapsAmericaNorthCan", "MapsAmericaNorthUsa",
        "MapsAmericaNorthCar", "MapsAmericaSouth",
    };
    for (std::size_t region = 0; region < kMapRegionCount; ++region) {
        const std::string name = kRegions[region];
        keys.push_back({name,
                        [region](Station& s, const SettingLine& l) {
                            // Only a region whose files are there loads.
                            if (initfile::flagValue(l.value) && regionEntryEnabled(s, region))
                                s.mapFiles.loadRegion(region);
                        },
                        [name, region](Station& s) -> std::string {
                            // A line is written for a loaded region and also for one whose entry
                            // is disabled. The read function tests the region again, so such a
                            // line loads nothing until the entry is enabled at the next start.
                            return regionEntryEnabled(s, region) ? std::string()
                                                                 : lineOf(name, "1");
                        }});
    }
}

void addLinkKeys(std::vector<InitKey>& keys) {
    keys.push_back(flagKey("LogSelect", Written::Always,
                           [](Station& s) -> bool& { return s.options.logSelected; }));
    keys.push_back(flagKey("LogDetected", Written::Always,
                           [](Station& s) -> bool& { return s.options.logDetected; }));
    keys.push_back(flagKey("AutoConnect", Written::WhenOn, [](Station& s) -> bool& {
        return s.decoderLink.settings.connectAtStart;
    }));
    keys.push_back({"DefaultPosition",
                    [](Station& s, const SettingLine& l) {
                        s.positions.checkStartPosition(false, initfile::flagValue(l.value));
                    },
                    [](Station& s) {
                        return lineOf("DefaultPosition",
                                      initfile::flagText(s.positions.startAtDefault));
                    }});
    keys.push_back({"LastPosition",
                    [](Station& s, const SettingLine& l) {
                        s.positions.checkStartPosition(true, initfile::flagValue(l.value));
                    },
                    [](Station& s) {
                        return lineOf("LastPosition", initfile::flagText(s.positions.startAtLast));
                    }});

    keys.push_back(textKey(
        "ComPort", [](Station& s) -> std::string& { return s.decoderLink.settings.port.name; }));
    keys.push_back(integerKey(
        "CustomBaudRate",
        [](Station& s) -> int32_t& { return s.decoderLink.settings.port.baudRate; }, 1, 3'000'000,
        [](Station&) { return 115200; }));
    keys.push_back(
        textKey("ComPort2", [](Station& s) -> std::string& { return s.gps.settings.name; }));
    keys.push_back(integerKey(
        "BaudRate2", [](Station& s) -> int32_t& { return s.gps.settings.speedIndex; }, 0, 15,
        [](Station&) { return 0; }));

    // A port that is no port keeps the one in force. A server that already listens (a start
    // option) keeps its port for this run; the one read applies from its next start.
    constexpr Field<int32_t> serverPort = [](Station& s) -> int32_t& {
        return s.network.serverPort;
    };
    constexpr Field<int32_t> rawServerPort = [](Station& s) -> int32_t& {
        return s.network.rawServerPort;
    };
    constexpr Field<int32_t> clientPort = [](Station& s) -> int32_t& {
        return s.network.clientPort;
    };
    keys.push_back(integerKey("ServerPort", serverPort, 1, 65535, keepValue(serverPort)));
    keys.push_back(integerKey("RAWServerPort", rawServerPort, 1, 65535, keepValue(rawServerPort)));
    keys.push_back(flagKey("NetUseBinFormat", Written::Always,
                           [](Station& s) -> bool& { return s.options.netBinary; }));
    keys.push_back(integerKey("ClientPort", clientPort, 1, 65535, keepValue(clientPort)));
    keys.push_back(
        textKey("ClientHost", [](Station& s) -> std::string& { return s.network.clientHost; }));
    keys.push_back(actionKey(
        "ServerActive",
        [](Station& s) {
            return s.initFile.serversAtClose ? s.initFile.serversAtClose->decoded
                                             : s.decodedServer.active();
        },
        [](Station& s) {
            if (!s.decodedServer.active()) s.decodedServer.ServerStartStop();
        }));
    keys.push_back(actionKey(
        "RAWServerActive",
        [](Station& s) {
            return s.initFile.serversAtClose ? s.initFile.serversAtClose->raw
                                             : s.rawServer.active();
        },
        [](Station& s) {
            if (!s.rawServer.active()) s.rawServer.RAWServerStartStop();
        }));
    keys.push_back(flagKey("LocalRawOnly", Written::Always,
                           [](Station& s) -> bool& { return s.options.localRawOnly; }));
}

void addI2cKeys(std::vector<InitKey>& keys) {
    addChoiceGroup<I2cChoice>(keys,
                              [](Station& s) -> I2cChoice& { return s.decoderLink.settings.i2c; },
                              {{"I2C_off", I2cChoice::DoNotUse},
                               {"I2C_fix", I2cChoice::BuiltIn},
                               {"I2C_flex", I2cChoice::Individual}});
    // Byte 0 is the count of code bytes that follow it, at most 16.
    constexpr int kMaxCount = 16;
    // This makes 17 keys, from I2C_Data0 for the count to I2C_Data16 for the last possible code
    // byte.
    for (int n = 0; n <= kMaxCount; ++n) {
        const std::string name = "I2C_Data" + std::to_string(n);
        keys.push_back({name,
                        [n](Station& s, const SettingLine& l) {
                            int32_t v = 0;
                            // The count is held to 16 so that it cannot reach past the last byte
                            // that has a key. The code bytes may use the full range of 8 bits, and
                            // the check makes the narrowing cast below lossless.
                            const int32_t high = n == 0 ? kMaxCount : 255;
                            if (initfile::integerValue(l.value, v) && v >= 0 && v <= high)
                                s.decoderLink.settings.i2cCode.bytes[n] = static_cast<uint8_t>(v);
                            else
                                conversionError(s, l);
                        },
                        [name, n](Station& s) -> std::string {
                            const I2cCode& code = s.decoderLink.settings.i2cCode;
                            // With a count of 3 the keys 0 to 3 are written, four lines in all.
                            // The test for zero is needed for n = 0, which is not greater than the
                            // count and would otherwise write a lone I2C_Data0.
                            if (code.count() == 0 || n > code.count()) return {};
                            return lineOf(name, initfile::hex8Text(code.bytes[n]));
                        }});
    }
}

void addWatchKeys(std::vector<InitKey>& keys) {
    for (int n = 1; n <= WatchList::kEntries; ++n) {
        const std::string prefix = "Watchlist" + std::to_string(n);
        const auto entry = [n](Station& s) -> WatchEntry& { return s.watchList.entries[n - 1]; };
        const auto listed = [entry](Station& s) {
            return entry(s).address != 0 || !entry(s).ident.empty();
        };
        keys.push_back({prefix + "ident",
                        [entry](Station& s, const SettingLine& l) {
                            std::string ident = initfile::textValue(l.value);
                            if (ident.size() > WatchEntry::kIdentLength)
                                ident.resize(WatchEntry::kIdentLength);
                            entry(s).ident = std::move(ident);
                        },
                        [name = prefix + "ident", entry, listed](Station& s) -> std::string {
                            return listed(s) ? lineOf(name, initfile::quotedText(entry(s).ident))
                                             : std::string();
                        }});
        keys.push_back({prefix + "AA",
                        [entry](Station& s, const SettingLine& l) {
                            int32_t v = 0;
                            if (initfile::integerValue(l.value, v) &&
                                static_cast<uint32_t>(v) <= 0xFFFFFFu)
                                entry(s).address = static_cast<uint32_t>(v);
                            else
                                conversionError(s, l);
                        },
                        [name = prefix + "AA", entry, listed](Station& s) -> std::string {
                            return listed(s) ? lineOf(name, initfile::hex32Text(entry(s).address))
                                             : std::string();
                        }});
        keys.push_back({prefix + "activ",
                        [entry](Station& s, const SettingLine& l) {
                            entry(s).active = initfile::flagValue(l.value);
                        },
                        [name = prefix + "activ", entry, listed](Station& s) -> std::string {
                            return listed(s) ? lineOf(name, initfile::flagText(entry(s).active))
                                             : std::string();
                        }});
    }
}

void addWebAddressKeys(std::vector<InitKey>& keys) {
    constexpr std::pair<const char*, Field<std::string>> kAddresses[] = {
        {"TileServerOSM", [](Station& s) -> std::string& { return s.web.osmTiles; }},
        {"TileServerMapQuest", [](Station& s) -> std::string& { return s.web.mapQuestTiles; }},
        {"TileServerAerial", [](Station& s) -> std::string& { return s.web.aerialTiles; }},
        {"SRTMServer", [](Station& s) -> std::string& { return s.web.srtm; }},
        {"DownloadServer", [](Station& s) -> std::string& { return s.web.download; }},
        {"RegistryServer", [](Station& s) -> std::string& { return s.web.registry; }},
        {"HomePage", [](Station& s) -> std::string& { return s.web.homePage; }},
    };
    // A file without one of these lines leaves the address set before loading. One with the line
    // replaces it, and the address in force is written out again at each save.
    for (const auto& [name, field] : kAddresses) keys.push_back(textKey(name, field));
}

// The order of the calls sets the order of the lines in a saved file, and with it the order in
// which the next start applies them. The main window must come before the sub-windows, and the
// ports before the keys that start the servers. New keys can go anywhere else, but a key that
// relies on another setting belongs after it.
std::vector<InitKey> makeKeys() {
    std::vector<InitKey> keys;
    addMainWindowPlace(keys);
    keys.push_back({"FullScreen",
                    [](Station& s, const SettingLine& l) {
                        s.options.displayMaximised = initfile::flagValue(l.value);
                        // The flag is stored first, so it already has its new value while
                        // FormResize runs. The call passes the window size in force and is made
                        // for "0" as well as for "1".
                        s.view.FormResize(s.view.mapArea.windowWidth, s.view.mapArea.windowHeight);
                    },
                    [](Station& s) {
                        return lineOf("FullScreen", initfile::flagText(s.options.displayMaximised));
                    }});
    keys.push_back({"WinMaximized",
                    [](Station& s, const SettingLine& l) {
                        // Reading and writing use different fields: the line read sets
                        // startMaximized, while the line written reports windows.maximized. What
                        // is saved is thus the state of the window at that time, not the value
                        // that was read at the start.
                        s.windows.startMaximized = initfile::flagValue(l.value);
                    },
                    [](Station& s) {
                        return lineOf("WinMaximized", initfile::flagText(s.windows.maximized));
                    }});
    // This has to follow addMainWindowPlace, because each Form line also overwrites the table
    // window's field. In the other order the saved table place would be lost on loading.
    addSubWindowPlace(keys, "TableForm",
                      [](Station& s) -> WindowPlace& { return s.windows.table; });
    keys.push_back(flagKey("TableFormLocked", Written::Always,
                           [](Station& s) -> bool& { return s.initFile.kept.tableLocked; }));
    addSubWindowPlace(keys, "FilterForm",
                      [](Station& s) -> WindowPlace& { return s.windows.filter; });
    // This window and the two after it take the main window's value for a bad line too, but a
    // missing line leaves their place as it was.
    addSubWindowPlace(keys, "WatchListForm",
                      [](Station& s) -> WindowPlace& { return s.windows.watchList; });
    addSubWindowPlace(keys, "AAmanager",
                      [](Station& s) -> WindowPlace& { return s.windows.aaManager; });
    addSubWindowPlace(keys, "HeartBeatForm",
                      [](Station& s) -> WindowPlace& { return s.windows.heartBeat; });
    addViewKeys(keys);
    addDisplayKeys(keys);
    // The decoder keys are read before AutoConnect and ComPort, which addLinkKeys adds.
    addDecoderAndListKeys(keys);
    addRegionKeys(keys);
    addLinkKeys(keys);
    addI2cKeys(keys);
    addWatchKeys(keys);
    keys.push_back(
        textKey("HtmlPath", [](Station& s) -> std::string& { return s.initFile.kept.htmlPath; }));
    addWebAddressKeys(keys);
    return keys;
}

}  // namespace

const std::vector<InitKey>& initKeys() {
    // The table is built on the first call and stays unchanged until the program ends. The lookup
    // in InitFile.cpp relies on this: it keeps pointers to these keys and views of their names,
    // which would dangle if the vector were rebuilt or grew.
    static const std::vector<InitKey> keys = makeKeys();
    return keys;
}

}  // namespace aerotrace
