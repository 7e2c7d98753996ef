/*
 * Checks the tables behind the view menu against the options they control. A click goes through
 * toggleClick, choiceClick or colourChosen, which write into station.view.options, or for some
 * toggles into station.options, and then ask the map outlet for a redraw if the item needs one.
 * The tests read the fields back and count the redraws with a scene that paints nothing. Further
 * tests cover values outside the permitted range, the return to default colours and the small
 * swatch image of a colour item.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>
#include <string>

#include "map/ViewOptionItems.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

// Takes the place of the map and only notes the calls. The count runs on across clicks, so a test
// sets it to zero just before the action it measures; the flag holds the argument of the latest
// call alone.
class CountingScene : public MapOutlet {
  public:
    void zeichne(bool rebuildStatic) override {
        ++drawings;
        lastRebuildStatic = rebuildStatic;
    }
    int drawings = 0;
    bool lastRebuildStatic = false;
};

// The temporary folder is declared before the station because members are initialised in that
// order and the station's path comes from it. The view member is a reference into the station, so
// a change made by a click shows there at once.
class ViewOptionItemsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
    ViewOptions& view = station.view.options;
    CountingScene scene;
    void SetUp() override { station.outlets.map = &scene; }
};

// The tables' defaults are the fields' defaults, and every key is used once: the settings file
// finds each item by its key.
TEST_F(ViewOptionItemsTest, TablesAgreeWithTheFieldDefaultsAndKeysAreUnique) {
    // Freshly built options carry nothing but the field initialisers, so a table default that
    // differs from its field shows up here.
    const ViewOptions fresh;
    const StationOptions freshStation;
    // One set serves all three tables, so a colour that reuses a toggle's key is caught too.
    // insert() reports false in second for a key already present. Toggles and colours with an
    // empty key are left out of the comparison.
    std::set<std::string> keys;
    for (const ToggleInfo& t : toggleItems()) {
        EXPECT_EQ(toggleValue(fresh, freshStation, t.toggle), t.defaultValue) << t.caption;
        if (!t.key.empty()) {
            EXPECT_TRUE(keys.insert(std::string(t.key)).second) << t.key;
        }
    }
    for (const ChoiceInfo& c : choiceGroups()) {
        EXPECT_EQ(choiceValue(fresh, c.choice), c.defaultValue) << c.caption;
        for (const ChoiceItemInfo& item : c.items)
            EXPECT_TRUE(keys.insert(std::string(item.key)).second) << item.key;
    }
    for (const ColourInfo& c : colourItems()) {
        EXPECT_EQ(colourValue(fresh.colours, c.colour), c.defaultValue) << c.caption;
        if (!c.key.empty()) {
            EXPECT_TRUE(keys.insert(std::string(c.key)).second) << c.key;
        }
    }
    EXPECT_EQ(toggleItems().size(), 26u);
    EXPECT_EQ(colourItems().size(), 16u);  // fifteen menu colours and the centre text
    // The two ring-unit items carry each other's key.
    EXPECT_EQ(choiceInfo(Choice::RangeRings).items[0].caption, "50 NM");
    EXPECT_EQ(choiceInfo(Choice::RangeRings).items[0].key, "Rr50km");
}

// Each click redraws as its item asks: full, static layer only, or not at all.
TEST_F(ViewOptionItemsTest, ClicksRedrawByTheirKind) {
    struct Case {
        Toggle toggle;
        int drawings;
    };
    // One toggle for each kind of redraw. The count only tells drawn from not drawn: Grid and
    // RangeRings both give 1, and ColourByAltitude gives 0.
    const Case cases[] = {
        {Toggle::Grid, 1},             // full
        {Toggle::RangeRings, 1},       // static
        {Toggle::ColourByAltitude, 0}  // none
    };
    for (const Case& c : cases) {
        scene.drawings = 0;
        // Comparing with the value before the click keeps the check independent of each toggle's
        // default.
        const bool before = toggleValue(view, station.options, c.toggle);
        toggleClick(station, c.toggle);
        EXPECT_NE(toggleValue(view, station.options, c.toggle), before);
        EXPECT_EQ(scene.drawings, c.drawings) << toggleInfo(c.toggle).caption;
    }
    // A toggle kept in the station's options: the decoder reads it there.
    toggleClick(station, Toggle::GroundRadar);
    EXPECT_TRUE(station.options.groundRadar);
}

TEST_F(ViewOptionItemsTest, ChoicesSwitchOnTheirLayer) {
    // Picking a ring set also turns the ring layer on, so the user need not switch it on
    // separately.
    choiceClick(station, Choice::RangeRings, int(RangeRingSet::NauticalMiles50));
    EXPECT_TRUE(view.rangeRings);
    EXPECT_EQ(view.rangeRingSet, RangeRingSet::NauticalMiles50);

    choiceClick(station, Choice::MaximumRange, int(RangeDisplay::Above30000));
    EXPECT_TRUE(view.maximumRange);

    // Switched off again by hand, so that the next check can only pass if ShowMinimum itself turns
    // the layer back on.
    view.maximumRange = false;
    toggleClick(station, Toggle::ShowMinimum);
    EXPECT_TRUE(view.maximumRange);

    int reloads = 0;
    // A new town size needs other towns in memory, which the click requests through this callback,
    // exactly once.
    station.view.reloadTowns = [&] { ++reloads; };
    choiceClick(station, Choice::Towns, int(TownSize::Above3M));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(townPopulationThreshold(view.townSize), 3'000'000);

    // For this group the value passed is the altitude itself, not the position of the item in the
    // menu.
    choiceClick(station, Choice::TransitionAltitude, 8000);
    EXPECT_EQ(view.transitionAltitude, 8000);
}

TEST_F(ViewOptionItemsTest, LabelColourEndsRandomColourAndDefaultsBringItBack) {
    // Picking a label colour must clear the random mode, and the caption, built from the same
    // flag, loses its "random" with it.
    EXPECT_EQ(aircraftLabelCaption(view), "Aircraft Label: random");
    colourChosen(station, Colour::AircraftLabel, 0x123456);
    EXPECT_FALSE(view.randomLabelColour);
    EXPECT_EQ(aircraftLabelCaption(view), "Aircraft Label");
    EXPECT_EQ(view.colours.aircraftLabel, 0x123456u);

    colourChosen(station, Colour::Grid, 0x010203);
    colourChosen(station, Colour::CentreText, 0x00FF00);
    // These changes, with the two colours above, give the reset something to undo, while the grid
    // toggle is one it must leave alone. The count is cleared last so that only the reset's own
    // redraw is counted.
    view.backgroundColourMode = BackgroundColourMode::Gray;
    view.grid = false;
    scene.drawings = 0;
    defaults1Click(station);
    EXPECT_EQ(view.colours.grid, 0xC0C0C0u);
    EXPECT_EQ(view.colours.centreText, 0xFF0000u);
    EXPECT_EQ(view.backgroundColourMode, BackgroundColourMode::Pale);
    EXPECT_TRUE(view.randomLabelColour);
    EXPECT_FALSE(view.grid);  // view toggles stay
    EXPECT_EQ(scene.drawings, 1);
    EXPECT_TRUE(scene.lastRebuildStatic);
}

TEST_F(ViewOptionItemsTest, OutOfRangeValuesFallBackToDefaults) {
    // 6500 is not one of the offered altitudes, so the default 6000 is stored rather than the
    // nearest value. The colour 0x1000000 is one above the largest 24-bit value and is replaced by
    // its default in the same way.
    setChoiceValue(view, Choice::TransitionAltitude, 6500);
    EXPECT_EQ(view.transitionAltitude, 6000);
    setChoiceValue(view, Choice::Label, 7);
    EXPECT_EQ(view.label, LabelFormat::TwoLines);
    setColourValue(view.colours, Colour::Towns, 0x1000000);
    EXPECT_EQ(view.colours.towns, 0xFFC080u);

    // Values written straight into the fields, as a file reader might.
    view.symbol = SymbolMode(-1);
    view.coordinateFormat = CoordinateFormat(9);
    // Bits above the lower 24 make a colour invalid as a whole: the result is the default white,
    // not the black that masking them off would give.
    view.colours.background = 0xFF000000;
    view.label = LabelFormat::FourLines;
    sanitize(view);
    EXPECT_EQ(view.symbol, SymbolMode::Aircraft);
    EXPECT_EQ(view.coordinateFormat, CoordinateFormat::Decimal);
    EXPECT_EQ(view.colours.background, 0xFFFFFFu);
    EXPECT_EQ(view.label, LabelFormat::FourLines);  // valid values stay
}

TEST(ColourSwatch, FillsTheInnerSquareInTheItemColour) {
    // The swatch is 10 x 10 with a border one pixel wide, so the colour fills columns and rows 1
    // to 8. The corners at 0 and 9 must keep an alpha of 0.
    const QImage swatch = colourSwatch(0x0080FF);  // orange: red FF, green 80
    ASSERT_EQ(swatch.size(), QSize(10, 10));
    EXPECT_EQ(swatch.pixel(1, 1), qRgb(0xFF, 0x80, 0x00));
    EXPECT_EQ(swatch.pixel(8, 8), qRgb(0xFF, 0x80, 0x00));
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(swatch.pixel(9, 9)), 0);
}

}  // namespace
