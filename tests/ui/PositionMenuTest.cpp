// The position items of the "File" menu on the station's position files.
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>

#include "tests/ui/UiSupport.h"

namespace aerotrace::test {
namespace {

// Saves one view and window place, changes both, and loads them back. The values after the saving
// differ from the saved ones, so a load that did nothing would fail. Both sizes lie above the 1280
// x 800 minimum, which would otherwise change them.
TEST(PositionMenu, SaveDefaultAndLoadDefaultRestoreTheViewAndTheWindow) {
    UiStation u;
    std::filesystem::create_directories(u.station.programFolder + "save");
    WiredWindow window(u.station);
    window.show();
    window.setGeometry(50, 60, 1300, 820);
    u.station.view.setCenter(0.6, 0.3);
    window.action("savedef")->trigger();
    EXPECT_TRUE(std::filesystem::exists(u.station.programFolder + "save/default.pos"));

    u.station.view.setCenter(0.1, 0.1);
    window.setGeometry(10, 20, 1400, 900);
    window.action("loaddefault1")->trigger();
    EXPECT_DOUBLE_EQ(u.station.view.CenterLat, 0.6);
    EXPECT_EQ(window.geometry(), QRect(50, 60, 1300, 820));

    QMenu* file = window.findChild<QMenu*>(QStringLiteral("File1"));
    ASSERT_NE(file, nullptr);
    QStringList captions;
    for (QAction* a : file->actions())
        if (!a->isSeparator()) captions << a->text();
    // The comparison covers the order of the items as well as their captions; separators were left
    // out above.
    EXPECT_EQ(captions, (QStringList{"load", "load default", "save as..", "save default",
                                     "position on startup", "End"}));
}

// Two flags in the station stand for one choice, so picking "last" must set its own flag, clear
// the other and uncheck the item that was on at the start.
TEST(PositionMenu, StartPositionItemsAreOneChoice) {
    UiStation u;
    WiredWindow window(u.station);
    QAction* atDefault = window.action("defaultposition1");
    QAction* atLast = window.action("lastposition1");
    ASSERT_TRUE(atDefault && atLast);
    EXPECT_TRUE(atDefault->isChecked());
    atLast->trigger();
    EXPECT_TRUE(u.station.positions.startAtLast);
    EXPECT_FALSE(u.station.positions.startAtDefault);
    EXPECT_FALSE(atDefault->isChecked());
}

}  // namespace
}  // namespace aerotrace::test
