// The watch list window edited with the mouse and the keyboard, and opened from the main
// window's menu and tool bar.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "UiSupport.h"
#include "ui/WatchListForm.h"

namespace aerotrace::test {
namespace {

// Drives the watch list window through real mouse and key events and reads the results back from
// its grid cells, edit fields and the station. A click on a cell moves the focus to the matching
// edit field or changes the cell, and leaving a field takes over its text. Row 0 of the grid holds
// the headings, so row 16 is entry 16. The last test uses the main window's own form instead of
// this fixture.
class WatchListFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        station.outlets.watchList = &station.watchList;
        station.outlets.watchListWindow = &form;
    }
    // Runs before the members are destroyed, so the station is not left with a pointer to the
    // form, which goes first.
    void TearDown() override { station.outlets = Outlets(); }

    void press(int row, int column) {
        QTableWidget& grid = form.grid();
        // The item's rectangle is in viewport coordinates, so the click must go to the viewport
        // and not to the grid itself.
        const QRect cell = grid.visualItemRect(grid.item(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString cell(int row, int column) { return form.grid().item(row, column)->text(); }
    bool shownRed(QLineEdit& edit) {
        return edit.palette().color(QPalette::Text) == QColor(Qt::red);
    }

    // The order matters: the form is built on the station and, being declared last, is destroyed
    // before it.
    UiStation s;
    Station& station = s.station;
    TWatchListForm form{station};
};

TEST_F(WatchListFormTest, LastEntryIsEditedWithTheMouseAndTheKeyboard) {
    EXPECT_EQ(form.windowTitle(), "Watchlist");
    EXPECT_EQ(form.editAA().text(), "--");
    EXPECT_EQ(cell(0, 6), "plane-No");
    form.Watchlist1Click();
    form.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    press(16, 1);
    ASSERT_TRUE(form.editID().hasFocus());
    QTest::keyClicks(&form.editID(), "dlh4a");
    press(16, 2);  // leaving the Flight field takes its text
    EXPECT_EQ(form.editID().text(), "DLH4A");
    // The grid holds the ident in capitals, filled with blanks to eight characters; the edit field
    // shows it without them.
    EXPECT_EQ(cell(16, 1), "DLH4A   ");
    ASSERT_TRUE(form.editAA().hasFocus());
    EXPECT_EQ(form.editAA().text(), "000000");

    form.editAA().clear();
    // The first five characters read as 3C658 and reach the grid as 03C658. The "z" makes the text
    // invalid, which turns it red and leaves the cell as it was.
    QTest::keyClicks(&form.editAA(), "3c658z");
    EXPECT_TRUE(shownRed(form.editAA()));
    EXPECT_EQ(cell(16, 2), "03C658");  // the last number typed that was one
    // Removing the "z" and typing "6" gives 3c6586, a valid address again; it is shown in capitals
    // once the field is left.
    QTest::keyClick(&form.editAA(), Qt::Key_Backspace);
    QTest::keyClicks(&form.editAA(), "6");
    EXPECT_FALSE(shownRed(form.editAA()));
    press(16, 4);
    EXPECT_EQ(form.editAA().text(), "3C6586");
    EXPECT_EQ(cell(16, 2), "3C6586");
    EXPECT_EQ(cell(16, 4), "active");
    press(16, 7);
    EXPECT_EQ(cell(16, 7), "on");

    // The aircraft arrives: the next aircraft check shows it present in its slot.
    s.plane(0x111111);
    // Created after another aircraft, so a check that merely reported the first one would give the
    // wrong slot.
    const int slot = s.plane(0x3C6586);
    EXPECT_EQ(cell(16, 5), "present");
    EXPECT_EQ(station.watchList.WatchlistCheckAllPlane(),
              "Watch=Table: 16=" + std::to_string(slot) + "  ");
    EXPECT_EQ(cell(16, 6), QString::number(slot));
}

TEST_F(WatchListFormTest, CloseHidesTheWindowAndKeepsItsPlace) {
    form.Watchlist1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.watchlistChecked());
    form.move(140, 90);
    QTest::qWait(10);
    // Read back instead of assuming 140, 90, because the window system may place the window
    // elsewhere.
    const QPoint place = form.pos();
    form.findChild<QPushButton*>(QStringLiteral("Close"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.watchlistChecked());
    EXPECT_EQ(station.windows.watchList.left, place.x());
    EXPECT_EQ(station.windows.watchList.top, place.y());

    form.Watchlist1Click();
    EXPECT_TRUE(form.isVisible());
    form.close();  // the title bar's close only hides it, as "Close" does
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.watchlistChecked());
}

TEST(WatchListMainWindowTest, MenuItemAndToolButtonShowTheWindow) {
    UiStation s;
    WiredWindow window(s.station);
    TWatchListForm& form = window.windows().watchListForm();
    QAction* item = window.action(QStringLiteral("Watchlist1"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(item->statusTip(), "open the Watchlist");
    item->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(item->isChecked());
    QAction* button = window.action(QStringLiteral("ToolButtonWatchlist"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "show Watchlist");
    // The button works on the same shown state as the menu item, so with the window already open
    // it hides it.
    button->trigger();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace aerotrace::test
