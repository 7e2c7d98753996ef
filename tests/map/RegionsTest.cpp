/*
 * Checks how map folders drive the region menu. Checkcontinents enables the items whose folder has
 * loadable files, loadRegion loads an enabled item into the detailed lists, and
 * removeallMaps1Click empties these and enables the item again. Control runs in that order, with
 * the enabled and checked flags of maps.regions as shared state. The last test follows the loaded
 * outlines into the view's projection pass.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

using Regions = MapFilesTest;

// Finds a region by its menu item. A name that is not there gives regions.size(), one past the
// last valid index.
std::size_t regionIndex(const MapLists& maps, std::string_view menuItem) {
    for (std::size_t i = 0; i < maps.regions.size(); ++i)
        if (maps.regions[i].menuItem == menuItem) return i;
    return maps.regions.size();
}

// One outline file is enough for a region, but a borders file counts only together with a states
// file, as in africa. The suffix must end the name, which rules out the .bak file, and a folder
// with a fitting name is no map. The states file holds just its title line and still enables the
// region.
TEST_F(Regions, FoldersWithLoadableFilesEnableTheirItems) {
    write("maps/europe/west/de_pts.txt", "de\n1\n 6 51\n 7 52\nEND\nEND\n");
    write("maps/europe/uk/uk_borders.map", std::string(8, '\0'));  // borders without names
    write("maps/africa/af_borders.map", std::string(8, '\0'));
    write("maps/africa/af_states.txt", "names\n");
    write("maps/gus/readme.txt", "no map here");
    write("maps/asia/east/x_pts.txt.bak", "");
    std::filesystem::create_directories(path("maps/southamerica/folder_pts.txt"));  // a folder
    files.Checkcontinents();
    for (const MapRegion& region : maps.regions) {
        const std::string_view item = region.menuItem;
        EXPECT_EQ(region.enabled, item == "Europewest1" || item == "Afrika1") << item;
    }
}

// The files are written in the order b, a but load by name, so label 0 is "A". File a gives 5
// entries and file b 6: header, reference point, line points and two END lines.
TEST_F(Regions, ARegionLoadsOnceUntilAllMapsAreUnloaded) {
    write("maps/europe/west/b_pts.txt", "b\n1\n 6 51\n 7 52\n 8 53\nEND\nEND\n");
    write("maps/europe/west/a_pts.txt", "a\n1\n 1 1\n 2 2\nEND\nEND\n");
    write("extra/world1.txt", "world\n1\n 1 1\n 1 1\n 2 2\nEND\nEND\n");
    files.loadWorldOutline();
    // Has to come before loadRegion, which does nothing for an item that is not enabled.
    files.Checkcontinents();
    const std::size_t west = regionIndex(maps, "Europewest1");
    files.loadRegion(west);
    EXPECT_EQ(maps.DetailedOutline.size(), 5u + 6u);
    ASSERT_EQ(maps.StateLabels.size(), 2u);
    EXPECT_EQ(maps.StateLabels[0].name, "A");  // in name order
    EXPECT_TRUE(maps.regions[west].checked);
    EXPECT_FALSE(maps.regions[west].enabled);

    // Without the enabled flag as a lock, the outline would be in the list twice, with 22 entries.
    files.loadRegion(west);  // disabled: nothing happens
    EXPECT_EQ(maps.DetailedOutline.size(), 11u);

    files.removeallMaps1Click();
    EXPECT_TRUE(maps.DetailedOutline.empty());
    EXPECT_TRUE(maps.StateLabels.empty());
    // Unloading touches the detailed lists only; the world outline stays for the wide view.
    EXPECT_EQ(maps.WorldOutline.size(), 6u);
    EXPECT_FALSE(maps.regions[west].checked);
    EXPECT_TRUE(maps.regions[west].enabled);
}

TEST_F(Regions, BordersRegionTakesTheFirstBordersAndStatesFiles) {
    // The explicit length of 4 is needed because the records contain zero bytes, at which a plain
    // C string would end.
    const std::string one("\x00\x10\x00\x10", 4), two("\x00\x20\x00\x10", 4);
    write("maps/africa/a_borders.map", one);
    // With two records here, the size tells which file was read: 1 means a, 2 would mean b and 3
    // both.
    write("maps/africa/b_borders.map", two + two);
    write("maps/africa/a_states.txt", "names\n100 200 Chad\n");
    files.LoadAllMaps(path("maps/africa"));
    EXPECT_EQ(maps.DetailedOutline.size(), 1u);
    EXPECT_EQ(maps.bigMapFile, path("maps/africa/a_borders.map"));
    ASSERT_EQ(maps.StateLabels.size(), 1u);
    EXPECT_EQ(maps.StateLabels[0].name, " Chad");
}

// One list is projected per pass: the world outline at zoom scale 10, the detailed one at 50.
// Entry 2 is looked at because 0 and 1 are the header and reference breaks.
TEST_F(Regions, ProjectionPassTakesTheDetailedOutlineOnlyCloseIn) {
    write("extra/world1.txt", "world\n1\n 6 51\n 6 51\n 6.5 51.5\nEND\nEND\n");
    files.loadWorldOutline();
    write("d_pts.txt", "d\n1\n 6 51\n 6 51\n 6.2 51.2\nEND\nEND\n");
    files.LoadMap(path("d_pts.txt"));
    station.view.options.states = true;
    struct Case {
        double zoomScale;
        bool worldProjected, detailProjected;
    } cases[] = {{10, true, false}, {50, false, true}};
    for (const Case& c : cases) {
        // Both flags are reset in each round, since a list left out of the pass keeps its old
        // values and would look projected.
        maps.WorldOutline[2].visible = false;
        maps.DetailedOutline[2].visible = false;
        station.view.ZoomScale = c.zoomScale;
        station.view.move();
        EXPECT_EQ(maps.WorldOutline[2].visible, c.worldProjected) << c.zoomScale;
        EXPECT_EQ(maps.DetailedOutline[2].visible, c.detailProjected) << c.zoomScale;
    }
}

}  // namespace
