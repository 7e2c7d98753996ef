// The GPS items of the "Navigation" menu: "use GPS" as a check, the port dialog, and the
// "GPS Data" windows with the fix and the sky plot.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "tests/ui/UiSupport.h"
#include "ui/GpsForm.h"
#include "ui/GpsPortDialog.h"

namespace aerotrace::test {
namespace {

// Checks that the menu item, the receiver's state and its timer change together, in both
// directions.
TEST(GpsWindow, UseGpsIsACheckThatRunsTimer3) {
    UiStation u;
    WiredWindow window(u.station);
    QAction* use = window.action("use1");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->text(), QStringLiteral("use GPS"));
    EXPECT_TRUE(use->isCheckable());
    EXPECT_FALSE(use->isChecked());
    EXPECT_EQ(window.action("selectCOMport1")->text(), QStringLiteral("select GPS-COM-port"));
    EXPECT_EQ(window.action("showData1")->text(), QStringLiteral("show GPS-Data"));

    // Each trigger flips the item: the first starts the timer, the second stops it.
    use->trigger();
    EXPECT_TRUE(u.station.gps.inUse());
    EXPECT_TRUE(u.station.gps.timer3Active());
    EXPECT_TRUE(use->isChecked());
    use->trigger();
    EXPECT_FALSE(u.station.gps.timer3Active());
    EXPECT_FALSE(use->isChecked());
}

TEST(GpsWindow, EachShowGpsDataOpensAWindowOfTheFix) {
    UiStation u;
    WiredWindow window(u.station);
    // A reference into the receiver, so later changes to the fix are what the open windows find at
    // their next redraw.
    GpsFix& fix = u.station.gps.fix;
    fix.latitude = 51.125;
    fix.fixMode = 3;
    fix.valid = true;
    fix.satellites[0] = {12, 0, 90, 100};

    // Triggered twice on purpose: each call opens a window of its own instead of raising the first
    // one.
    window.action("showData1")->trigger();
    window.action("showData1")->trigger();
    const QList<TGpsForm*> forms = window.findChildren<TGpsForm*>();
    ASSERT_EQ(forms.size(), 2);
    // A QPointer turns null when its object is deleted, which is how the end of the window is
    // checked below.
    QPointer<TGpsForm> form = forms.front();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("GPS Data"));
    EXPECT_EQ(form->size(), QSize(557, 460));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Latitude is shown with four decimals, so 51.125 becomes 51.1250.
    EXPECT_EQ(form->label("LatLabel")->text(), QStringLiteral("51.1250\u00B0"));
    EXPECT_EQ(form->label("FixLabel")->text(), QStringLiteral("3D"));
    EXPECT_EQ(form->label("ValidLabel")->text(), QStringLiteral("VALID"));
    const QLabel* image = form->findChild<QLabel*>(QStringLiteral("GpsImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().toImage().pixelColor(367, 187), QColor(0, 255, 0));

    // The next redraw (every 3 s, or on activation) shows the fix as it is then.
    fix.valid = false;
    form->redraw();
    EXPECT_EQ(form->label("ValidLabel")->text(), QStringLiteral("INVALID"));
    EXPECT_EQ(form->label("ValidLabel")->styleSheet(), QStringLiteral("color: #ff0000"));

    form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    // The window is deleted by a deferred event, and no event loop is running here to deliver it.
    // Sending those events by hand completes the deletion; the second window must survive it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(window.findChildren<TGpsForm*>().size(), 1);
}

// Checks that a refused port name leaves the settings alone, and that an accepted one is stored
// along with the chosen speed.
TEST(GpsWindow, ThePortDialogTakesAPortAndASpeedOfTheList) {
    UiStation u;
    GpsReceiver& gps = u.station.gps;
    GpsPortDialog dialog(gps);
    EXPECT_EQ(dialog.portComboBox()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(dialog.baudrateComboBox()->currentText(), QStringLiteral("4800"));
    EXPECT_EQ(dialog.baudrateComboBox()->count(), 16);

    dialog.portComboBox()->setEditText(QStringLiteral("ttyS0; rm"));
    // The semicolon and the blank make the text no port name, so OkClick reports false and COM1
    // stays.
    EXPECT_FALSE(dialog.OkClick());
    EXPECT_EQ(gps.settings.name, "COM1");

    dialog.portComboBox()->setEditText(QStringLiteral("/dev/ttyUSB1"));
    // The speed is stored as its place in the list of 16, and baudRate() turns it back into a
    // number: index 7 gives 9600.
    dialog.baudrateComboBox()->setCurrentIndex(7);
    EXPECT_TRUE(dialog.OkClick());
    EXPECT_EQ(gps.settings.name, "/dev/ttyUSB1");
    EXPECT_EQ(gps.settings.speedIndex, 7);
    EXPECT_EQ(gps.settings.baudRate(), 9600);
}

}  // namespace
}  // namespace aerotrace::test
