// The main window: its place and layout at start, and menu items that change the station's
// options and redraw the map as each asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTcpServer>
#include <QTimer>
#include <functional>

#include "map/ViewOptionItems.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/ui/UiSupport.h"
#include "ui/AircraftGrid.h"
#include "ui/LineList.h"
#include "ui/MainWindow.h"

namespace aerotrace::test {
namespace {

// The sizes are checked as started, with the decoded data hidden, in a wider window and with the
// map maximised. Each state builds on the one before, so the order of the steps matters.
TEST(MainWindow, StartsCentredAtItsSmallestSizeWithThePanelBesideTheMap) {
    UiStation u;
    WiredWindow window(u.station, "  (small)");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("AEROTRACE 2.6  (small)"));
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 800));
    const QRect screen = window.screen()->geometry();
    // Centred on the whole screen, not on the area a task bar leaves free: on a 1920 x 1080 screen
    // the offsets are (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140.
    EXPECT_EQ(window.x(), screen.x() + (screen.width() - 1280) / 2);
    EXPECT_EQ(window.y(), screen.y() + (screen.height() - 800) / 2);

    // A child of a hidden window is never visible, so without this the checks that the second list
    // and the panel are gone would pass whatever the buttons did.
    window.show();
    // The map is (width - 647) x (height - 137); the panel stands right of it.
    EXPECT_EQ(window.mapArea()->size(), QSize(1280 - 647, 800 - 137));
    EXPECT_GT(window.panel()->x(), window.mapArea()->geometry().right());
    // QRect::right() is x + width - 1, so a panel that ends 15 pixels short of the 1280 wide
    // window has its right edge at 1264.
    EXPECT_EQ(window.panel()->geometry().right(), 1280 - 15 - 1);
    EXPECT_EQ(window.aircraftList()->height(), 800 - 137 - 336);

    // Hiding the decoded data gives its room to the lists.
    window.action("ToolButton27")->trigger();
    EXPECT_FALSE(window.memo2()->isVisible());
    // The list grows from 327 to 471 pixels, so it takes over 144 pixels.
    EXPECT_EQ(window.aircraftList()->height(), 800 - 137 - 192);
    EXPECT_EQ(window.action("ToolButton27")->toolTip(), QStringLiteral("show decoded data"));

    // A wider window widens the map, not the panel.
    const int panelWidth = window.panel()->width();
    // The same margins hold at the new size: the map becomes 953 x 763, and the extra 320 pixels
    // of width all go to it.
    window.resize(1600, 900);
    EXPECT_EQ(window.mapArea()->size(), QSize(1600 - 647, 900 - 137));
    EXPECT_EQ(window.panel()->width(), panelWidth);

    // The maximised map fills the window and the panel goes.
    window.action("ToolButton12")->trigger();
    EXPECT_EQ(window.mapArea()->width(), 1600 - 24);
    EXPECT_FALSE(window.panel()->isVisible());
}

// Runs a table of menu items through one window. The options are not reset between cases, so each
// item must start from a value other than the one its case expects.
TEST(MainWindow, MenuItemsChangeTheOptionsAndRedrawAsTheyAsk) {
    UiStation u;
    CountingMap map;
    WiredWindow window(u.station, "  (small)");
    // The map widget serves the outlet; the probe stands in for it while it counts.
    MapOutlet* scene = u.station.outlets.map;
    // Swapped in only after the window is built, so that the window sets itself up with its own
    // map and the probe sees just the draws that the items cause.
    u.station.outlets.map = &map;
    const ViewOptions& v = u.station.view.options;

    // The conditions are lambdas because they must read the options after the item is triggered,
    // not when the table is built. Full and Static count alike here: the loop asks only whether a
    // draw came at all.
    const struct {
        const char* item;
        std::function<bool()> changed;
        Redraw redraw;
    } cases[] = {
        {"Aircraft1", [&] { return !v.aircraft; }, Redraw::Full},
        {"RangeCircles1", [&] { return v.rangeRings; }, Redraw::Static},
        {"N5000ft1", [&] { return v.transitionAltitude == 5000; }, Redraw::None},
        {"N50NM1", [&] { return v.rangeRingSet == RangeRingSet::NauticalMiles50; }, Redraw::Static},
        {"N03591", [&] { return v.HeadingRange; }, Redraw::None},
        {"after1min1", [&] { return u.station.options.dropSeconds == 60; }, Redraw::None},
        {"allairtargetswithin180NM1", [&] { return u.station.options.allAirTargetsWithin180NM; },
         Redraw::None},
        {"N20MHz1", [&] { return u.station.options.tagClockHz == 20'000'000; }, Redraw::None},
    };
    for (const auto& c : cases) {
        QAction* item = window.action(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        // Cleared for each case, or the draw caused by "Aircraft1" would still count for
        // "N5000ft1", which must cause none.
        map.draws = 0;
        // trigger() acts like a click: it flips or sets the check of a checkable action and then
        // emits the signal the window listens to.
        item->trigger();
        EXPECT_TRUE(c.changed()) << c.item;
        // The check follows the option: a toggle that was on is off now.
        EXPECT_EQ(item->isChecked(), std::string_view(c.item) != "Aircraft1") << c.item;
        EXPECT_EQ(map.draws > 0, c.redraw != Redraw::None) << c.item;
    }
    // A radio item unchecks the others of its group.
    EXPECT_FALSE(window.action("after5min1")->isChecked());
    // The table picked "after1min1" and "N20MHz1", which must have cleared these two in their
    // groups.
    EXPECT_FALSE(window.action("N12MHz1")->isChecked());
    // Shortcuts as the menu shows them.
    EXPECT_EQ(window.action("Aircraft1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(window.action("activate1")->shortcut(), QKeySequence(Qt::Key_F1));

    // A change made elsewhere (the settings file) shows when the menu opens.
    u.station.view.options.grid = false;
    // The option was written straight into the station, so no action was triggered and the check
    // is brought up to date by aboutToShow. Emitting the signal by hand does this without opening
    // a popup.
    QMenu* view = window.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(view, nullptr);
    emit view->aboutToShow();
    EXPECT_FALSE(window.action("Grid1")->isChecked());
    // The window is destroyed before the probe and the station, so its own map goes back into the
    // outlet while both still exist.
    u.station.outlets.map = scene;
}

// The flags in the station's decoder menus are plain data. They reach the window when
// refreshMenus() is called, which is why each group of changes is followed by a call before the
// checks.
TEST(MainWindow, DecoderMenusFollowTheDecoderFound) {
    UiStation u;
    WiredWindow window(u.station, "  (small)");
    QMenu* kestrel = window.findChild<QMenu*>(QStringLiteral("Kestrel1"));
    ASSERT_NE(kestrel, nullptr);
    window.refreshMenus();
    // A QMenu's own isVisible() tells whether it is popped up. Its entry is shown or hidden
    // through menuAction().
    EXPECT_FALSE(kestrel->menuAction()->isVisible());
    EXPECT_FALSE(window.action("ToolButton24")->isVisible());

    DecoderMenus& m = u.station.decoderLink.menus;
    m.kestrelMenu = true;
    m.kestrelMenuCaption = "GNS5890";
    m.decoderStatus = true;
    // One flag greys both ways to the port choice, the menu item and the tool button.
    m.portSelectEnabled = false;
    window.refreshMenus();
    EXPECT_TRUE(kestrel->menuAction()->isVisible());
    EXPECT_EQ(kestrel->menuAction()->text(), QStringLiteral("GNS5890"));
    EXPECT_TRUE(window.action("ToolButton24")->isVisible());
    EXPECT_FALSE(window.action("selcetCOMport1")->isEnabled());
    EXPECT_FALSE(window.action("ToolButton16")->isEnabled());

    // Picking one decoder item must also clear the check of the other.
    window.action("rxControl1")->trigger();
    EXPECT_EQ(u.station.decoderLink.selectedDecoder(), 2);
    EXPECT_FALSE(window.action("Kestrel2")->isChecked());
}

// The tip names what the next click does, not the present state: a stopped server reads "start".
// Each case goes from stopped to running and back, so nothing is left running for the next one.
TEST(MainWindow, ServerAndClientButtonsSayWhatAClickWillDo) {
    UiStation u;
    u.station.network.serverPort = 0;  // any free port
    u.station.network.rawServerPort = 0;
    QTcpServer remote;  // for the RAW-data client to reach
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
    u.station.network.clientHost = "127.0.0.1";
    // The system picks the number when listen() is called, so the port can be read only after
    // that.
    u.station.network.clientPort = remote.serverPort();
    WiredWindow window(u.station, "  (small)");

    const struct {
        const char* button;
        std::function<bool()> active;
        const char* whileStopped;
        const char* whileRunning;
    } cases[] = {
        {"ToolButton10", [&] { return u.station.decodedServer.active(); },
         "start SERVER (decoded data)", "stop SERVER (decoded data)"},
        {"ToolButton19", [&] { return u.station.rawServer.active(); }, "start RAW-data SERVER",
         "stop RAW-data SERVER"},
        {"ToolButton13", [&] { return u.station.rawClient.active(); }, "start RAW-data CLIENT",
         "stop RAW-data CLIENT"},
    };
    for (const auto& c : cases) {
        QAction* button = window.action(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        window.refreshMenus();
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.whileStopped)) << c.button;
        button->trigger();
        // Stops the test on failure, because after a failed start the second click would start the
        // service instead of stopping it.
        ASSERT_TRUE(c.active()) << c.button;
        window.refreshMenus();
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.whileRunning)) << c.button;
        EXPECT_EQ(button->statusTip(), button->toolTip()) << c.button;
        button->trigger();
        ASSERT_FALSE(c.active()) << c.button;
        window.refreshMenus();
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.whileStopped)) << c.button;
    }
}

// The texts come from two places, the station's status and the view's texts. refreshTexts() must
// carry both into the labels.
TEST(MainWindow, ShowsTheCoreTextsInItsLabelsAndStatusBar) {
    UiStation u;
    WiredWindow window(u.station, "  (small)");
    u.station.status.label5 = "Framerate:  1200 Frames/min";
    u.station.status.statusPanel4 = "Time: 12:00:00";
    u.station.view.texts.statusPanel[1] = "Range: 57 NM = 103 km";
    window.refreshTexts();
    QStringList texts;
    // The frame rate is looked for among the texts of all labels, so this check does not depend on
    // the name of the label that shows it.
    for (const QLabel* l : window.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Framerate:  1200 Frames/min")));
    const QLabel* panel4 = window.findChild<QLabel*>(QStringLiteral("StatusPanel4"));
    ASSERT_NE(panel4, nullptr);
    EXPECT_EQ(panel4->text(), QStringLiteral("Time: 12:00:00"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral("Range: 57 NM = 103 km"));
}

// Follows one region through its states: loadable, then loaded with its item checked and disabled,
// then unloaded and loadable again.
TEST(MainWindow, LoadMapsLoadsARegionWhoseFilesAreThereOnceUntilAllAreUnloaded) {
    UiStation u;
    const QString west = u.dir.path() + "/maps/europe/west";
    ASSERT_TRUE(QDir().mkpath(west));
    QFile outline(west + "/de_pts.txt");
    ASSERT_TRUE(outline.open(QIODevice::WriteOnly));
    outline.write("de\n1\n 6 51\n 7 52\nEND\nEND\n");
    // QFile buffers what is written. Closing it puts the outline on disk before the folders are
    // looked through.
    outline.close();
    u.station.mapFiles.Checkcontinents();
    WiredWindow window(u.station, "  (small)");
    QMenu* maps = window.findChild<QMenu*>(QStringLiteral("loadMaps1"));
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->title(), QStringLiteral("load Maps"));
    // Stands in for opening the menu, so that the items are read in the state a user would see.
    emit maps->aboutToShow();
    QAction* westItem = window.action("Europewest1");
    ASSERT_NE(westItem, nullptr);
    EXPECT_EQ(westItem->text(), QStringLiteral("Europe West"));
    EXPECT_TRUE(westItem->isEnabled());
    EXPECT_FALSE(window.action("Afrika1")->isEnabled());  // no files there

    westItem->trigger();
    EXPECT_FALSE(u.station.maps.DetailedOutline.empty());
    EXPECT_TRUE(westItem->isChecked());
    EXPECT_FALSE(westItem->isEnabled());  // loaded once

    window.action("removeallMaps1")->trigger();
    EXPECT_TRUE(u.station.maps.DetailedOutline.empty());
    EXPECT_FALSE(westItem->isChecked());
    // Unloading must enable the item again, or the region could not be loaded a second time.
    EXPECT_TRUE(westItem->isEnabled());
}

// The flags, readings and gauge option are set before the window is built, and refreshTexts() runs
// before the sizes are measured, so the widths are judged with the real captions in place.
TEST(MainWindow, TheKestrelControlsBelowTheMapShowTheirWholeCaptions) {
    UiStation u;
    DecoderMenus& m = u.station.decoderLink.menus;
    m.modeRadioGroup = true;
    m.analogueLabels = true;
    u.station.status.label3 = "U-signal = 1001mV";
    u.station.status.label6 = "U-ref = 1001mV";
    u.station.options.showTimeGauge = true;
    WiredWindow window(u.station, "  (small)");
    window.show();
    window.refreshTexts();
    QApplication::processEvents();  // the group lays its buttons out once it is shown
    const auto* group = window.findChild<QGroupBox*>(QStringLiteral("RadioGroup1"));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->isVisible());
    const QList<QRadioButton*> modes = group->findChildren<QRadioButton*>();
    // Guards the loop below, which would pass without checking anything if no button were found.
    ASSERT_EQ(modes.size(), 5);
    for (const QRadioButton* b : modes)
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    // The two readings and the time-tag gauge stand beside the group, whole.
    for (const char* name : {"Label3", "Label6", "TimeGauge"}) {
        const auto* part = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(part->isVisible()) << name;
        // Positions are relative to the parent widget, so this comparison means something only
        // while the group and these parts share one parent.
        EXPECT_GT(part->x(), group->geometry().right()) << name;
        EXPECT_LE(part->geometry().right(), window.width()) << name;
        // The width of a caption matters for labels only. For a widget of another class the cast
        // gives null and the check is skipped.
        if (const auto* reading = qobject_cast<const QLabel*>(part)) {
            EXPECT_GE(reading->width(), reading->sizeHint().width()) << name;
        }
    }
}

TEST(MainWindow, ThePortButtonsChooseAndConnectTheDecoderPort) {
    UiStation u;
    testsupport::RecordingMessageBox boxes;
    // Records the warning instead of opening a modal box, which would hold up the test until
    // someone closed it.
    u.station.outlets.messageBox = &boxes;
    // A name inside the test's own temporary folder, so opening it fails whatever ports the
    // machine has.
    u.station.decoderLink.settings.port.name = u.dir.path().toStdString() + "/no-such-port";
    DecoderMenus& m = u.station.decoderLink.menus;
    m.modeRadioGroup = m.analogueLabels = true;
    u.station.options.showTimeGauge = true;
    WiredWindow window(u.station, "  (small)");
    window.show();
    window.refreshTexts();
    QApplication::processEvents();
    auto* choose = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* connectButton = window.findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_NE(choose, nullptr);
    ASSERT_NE(connectButton, nullptr);
    EXPECT_EQ(choose->text(), QStringLiteral("select COM-Port"));
    EXPECT_EQ(connectButton->text(), QStringLiteral("Connect"));
    // Both whole, in the window, clear of the decoder's controls in the same row.
    for (const QPushButton* b : {choose, connectButton}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_LE(b->geometry().right(), window.width());
        for (const char* name : {"RadioGroup1", "Label3", "Label6", "TimeGauge", "TimeKorrLabel"})
            EXPECT_FALSE(b->geometry().intersects(
                window.findChild<QWidget*>(QString::fromLatin1(name))->geometry()))
                << b->text().toStdString() << " over " << name;
    }
    EXPECT_FALSE(choose->geometry().intersects(connectButton->geometry()));

    bool portDialogShown = false;
    // Queued before the click because a modal dialog runs its own event loop and the click does
    // not return until it closes. The timer fires inside that loop, notes the dialog's class and
    // closes it. If no dialog is up, the flag stays false.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // inherits() compares the class name as text, namespace included, so renaming or
            // moving the dialog class means changing this string too.
            portDialogShown = dialog->inherits("aerotrace::TComSetupDialog");
            dialog->reject();
        }
    });
    choose->click();
    EXPECT_TRUE(portDialogShown);

    connectButton->click();  // the port is not there: the user is told
    // Must stop the test when nothing was recorded, since the next line reads the first entry.
    ASSERT_EQ(boxes.warnings.size(), 1u);
    EXPECT_TRUE(boxes.warnings[0].starts_with("Can not open the selected COM-port"));

    m.portSelectEnabled = false;  // as while the port is open
    // For this button the flag is applied by refreshTexts(), while the menu item and the tool
    // button were checked after refreshMenus().
    window.refreshTexts();
    EXPECT_FALSE(choose->isEnabled());
    // The recorder is destroyed before the station, so the station gets the default box of a fresh
    // Outlets back and does not keep a pointer to a dead object.
    u.station.outlets.messageBox = Outlets().messageBox;
}

// Calls the click handler directly, without mouse events. The line added earlier shows that the
// window takes over what the station's list already held.
TEST(MainWindow, TheListSwitchesAnswerAClick) {
    UiStation u;
    u.station.memo1.add("before the window");
    WiredWindow window(u.station, "  (small)");
    EXPECT_EQ(window.memo1()->toPlainText(), QStringLiteral("before the window"));
    window.Memo1Click();
    EXPECT_TRUE(u.station.options.rawListing);
    EXPECT_TRUE(window.memo1()->toPlainText().endsWith("++RAW-data listing enabled"));
}

}  // namespace
}  // namespace aerotrace::test
