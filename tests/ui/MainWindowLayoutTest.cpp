// Where the main window places its parts for a window size, around the view's map area.
#include <gtest/gtest.h>

#include "ui/MainWindowLayout.h"

namespace aerotrace::test {
namespace {

// The asked size is first raised to at least 1280 x 800, and the map then gets what is left after
// fixed margins: 1000 x 600 becomes 1280 x 800, so the map is 1280 - 647 = 633 wide and 800 - 137
// = 663 high.
TEST(MainWindowLayout, PanelAndRowFollowTheWindowAroundTheMap) {
    const MainWindowLayout small = mainWindowLayout(1000, 600, false, true);
    EXPECT_EQ(small.windowWidth, 1280);
    EXPECT_EQ(small.windowHeight, 800);
    EXPECT_EQ(small.imageWidth, 633);
    EXPECT_EQ(small.imageHeight, 663);

    const MainWindowLayout l = mainWindowLayout(1920, 1080, false, true);
    EXPECT_EQ(l.imageWidth, 1273);
    EXPECT_EQ(l.imageHeight, 943);
    EXPECT_TRUE(l.panelVisible);
    EXPECT_EQ(l.panelHeight, 943);
    EXPECT_EQ(l.panelLabelTops[2], 943 - 17);
    EXPECT_EQ(l.decodedListTop, 943 - 185);
    EXPECT_EQ(l.aircraftListHeight, 943 - 336);
    EXPECT_EQ(l.trackBarTop, 1080 - 102);

    const MainWindowLayout maximised = mainWindowLayout(1920, 1080, true, true);
    EXPECT_FALSE(maximised.panelVisible);
    EXPECT_EQ(maximised.imageWidth, 1920 - 24);

    // Without the decoded list the aircraft list grows by 336 - 192 = 144 pixels, from 607 to 751.
    EXPECT_EQ(mainWindowLayout(1920, 1080, false, false).aircraftListHeight, 943 - 192);
}

}  // namespace
}  // namespace aerotrace::test
