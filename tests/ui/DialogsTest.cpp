// The dialogs read the station's settings when they open, write them as the user edits, and
// take only valid values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <numbers>
#include <tuple>

#include "feeds/ComSetup.h"
#include "tests/ui/UiSupport.h"
#include "ui/NetworkSetupForm.h"

namespace aerotrace::test {
namespace {

// Types over the whole field, a key at a time (an emptied port field would get its port back).
void typeInto(QLineEdit* edit, const QString& text) {
    // With the whole text selected, the first key replaces it. Each character arrives as its own
    // key event, so the field checks and applies the text after every key, not once at the end.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(Dialogs, NetworkSetupAppliesOnlyValidPortsAndHosts) {
    UiStation u;
    NetworkSettings& net = u.station.network;
    // Set before the form is made, because the form fills its fields from the settings at that
    // point.
    net.serverPort = 30004;
    u.station.options.netBinary = true;
    TForm4 form(u.station);
    EXPECT_EQ(form.serverPortEdit()->text(), QStringLiteral("30004"));
    EXPECT_TRUE(form.binaryButton()->isChecked());
    EXPECT_EQ(form.rawClientPortEdit()->text(), QStringLiteral("7777"));

    // Each row points at a field and at the live setting behind it. The rows run in order, and the
    // last relies on the first: typing "0" must leave the 31000 set there. For "99999" the first
    // four digits are taken and the fifth is refused, which leaves 9999.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
        int* port;
        int value;
    } ports[] = {
        {form.serverPortEdit(), "31000", "31000", &net.serverPort, 31000},
        {form.rawServerPortEdit(), "12a", "12", &net.rawServerPort, 12},  // the "a" goes
        {form.rawClientPortEdit(), "99999", "9999", &net.clientPort, 9999},
        {form.serverPortEdit(), "0", "31000", &net.serverPort, 31000},  // no port 0
    };
    for (const auto& p : ports) {
        typeInto(p.edit, QString::fromLatin1(p.typed));
        EXPECT_EQ(p.edit->text(), QString::fromLatin1(p.shown)) << p.typed;
        EXPECT_EQ(*p.port, p.value) << p.typed;
    }

    typeInto(form.rawClientUrlEdit(), QStringLiteral("feeder.example"));
    EXPECT_EQ(net.clientHost, "feeder.example");
    typeInto(form.rawClientUrlEdit(), QStringLiteral("bad host;rm"));
    EXPECT_EQ(net.clientHost, "bad");  // applied while it was a host name, then refused

    // A preset writes the data form and the port together, and the port field must show the new
    // number as well.
    form.findChild<QPushButton*>(QStringLiteral("sharpButton"))->click();
    EXPECT_FALSE(u.station.options.netBinary);
    EXPECT_EQ(net.clientPort, 47806);
    EXPECT_EQ(form.rawClientPortEdit()->text(), QStringLiteral("47806"));

    form.rawLocalCheckBox()->click();
    // One click switches the box off, so the option starts switched on.
    EXPECT_FALSE(u.station.options.localRawOnly);
}

// Both fields carry the same label, "Portnumber", so only the group box around each one tells the
// user which server it belongs to. The test therefore checks the field's direct parent as well as
// its label.
TEST(Dialogs, NetworkSetupShowsEachServersPortnumberInTheServersGroup) {
    UiStation u;
    TForm4 form(u.station);
    const struct {
        QLineEdit* edit;
        const char* group;
    } fields[] = {{form.serverPortEdit(), "Server (decoded data)"},
                  {form.rawServerPortEdit(), "RAW-data-server"}};
    for (const auto& f : fields) {
        auto* group = qobject_cast<QGroupBox*>(f.edit->parentWidget());
        ASSERT_NE(group, nullptr) << f.group;
        EXPECT_EQ(group->title(), QString::fromLatin1(f.group));
        // Inside the loop this name hides the outer TForm4; the check after the loop uses the
        // dialog again.
        auto* form = qobject_cast<QFormLayout*>(group->layout());
        ASSERT_NE(form, nullptr) << f.group;
        // labelForField finds the label through the layout row, so a label that merely stands
        // nearby does not count.
        auto* label = qobject_cast<QLabel*>(form->labelForField(f.edit));
        ASSERT_NE(label, nullptr) << f.group;
        EXPECT_EQ(label->text(), QStringLiteral("Portnumber"));
    }
    EXPECT_EQ(form.rawLocalCheckBox()->parentWidget(), form.rawServerPortEdit()->parentWidget());
}

TEST(Dialogs, NetworkSetupPresetsNameTheirStationAndSetItsFormAndPort) {
    UiStation u;
    TForm4 form(u.station);
    // Each click changes what the one before it set.
    const struct {
        // The order matters: neighbouring rows differ in both the data form and the port, for
        // example from true and 31001 to false and 47806. A button that changed only one of the
        // two, or nothing, would fail.
        const char* button;
        const char* caption;
        bool binary;
        int port;
    } presets[] = {
        {"beastButton", "BEAST", true, 31001},
        {"sharpButton", "ADSB#", false, 47806},
        {"rtlButton", "RTL1090", true, 31001},
        {"aerotraceButton", "Aerotrace", false, 7777},
    };
    for (const auto& p : presets) {
        // Looked up by object name, so that the caption can be checked on its own.
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(p.button));
        ASSERT_NE(button, nullptr) << p.button;
        EXPECT_EQ(button->text(), QString::fromLatin1(p.caption));
        button->click();
        EXPECT_EQ(u.station.options.netBinary, p.binary) << p.caption;
        EXPECT_EQ(u.station.network.clientPort, p.port) << p.caption;
        EXPECT_EQ(form.binaryButton()->isChecked(), p.binary) << p.caption;
    }
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("aerotraceButton"))->toolTip(),
              QStringLiteral("data-format and port number for Aerotrace-server"));
}

TEST(Dialogs, LogSetupShowsTheStartLogsAndSwitchesTheAircraftLogs) {
    UiStation u;
    u.station.options.mainLogEnabled = true;
    u.station.options.logDetected = true;
    TForm6 form(u.station);
    EXPECT_TRUE(form.debMainCheckBox()->isChecked());
    EXPECT_FALSE(form.debMainCheckBox()->isEnabled());  // a start option, not changed here
    EXPECT_TRUE(form.logDetCheckBox()->isChecked());
    // One click in each direction: the log of selected aircraft goes from off to on, and that of
    // detected aircraft from on to off.
    form.logSelCheckBox()->click();
    form.logDetCheckBox()->click();
    EXPECT_TRUE(u.station.options.logSelected);
    EXPECT_FALSE(u.station.options.logDetected);
}

// Checks that a typed code is taken as a whole or not at all. Accepted text is written back in one
// form, each byte in capitals with a dash before it, so "8c" becomes "-8C".
TEST(Dialogs, I2cCodeTakesBytesOnly) {
    UiStation u;
    TForm7 form(u.station);
    typeInto(form.i2cEdit(), QStringLiteral("C2 30 8c 8e 00"));
    EXPECT_TRUE(form.i2cButtonClick());
    EXPECT_EQ(form.i2cEdit()->text(), QStringLiteral("-C2-30-8C-8E-00"));
    EXPECT_EQ(form.i2cLabel()->text(), QStringLiteral("I2C-Commands: -C2-30-8C-8E-00"));
    EXPECT_EQ(u.station.decoderLink.settings.i2cCode.count(), 5);

    // "12" would pass as a byte, but "345" has three digits. The whole text is refused, and the
    // five bytes accepted before stay instead of being replaced by the one good byte.
    typeInto(form.i2cEdit(), QStringLiteral("12 345"));
    EXPECT_FALSE(form.i2cButtonClick());
    EXPECT_EQ(u.station.decoderLink.settings.i2cCode.count(), 5);  // kept
    EXPECT_EQ(u.station.decoderLink.settings.i2c, I2cChoice::DoNotUse);
    form.Button1Click();  // refused: "individual code" is not chosen either
    EXPECT_EQ(u.station.decoderLink.settings.i2c, I2cChoice::DoNotUse);
}

TEST(Dialogs, ComSetupTakesTheChosenRateAndRefusesAPortThatIsNone) {
    UiStation u;
    // A reference to the live settings, so the checks below see what OkClick has written there.
    SerialPortSettings& port = u.station.decoderLink.settings.port;
    port.name = "/dev/ttyUSB7";
    TComSetupDialog dialog(u.station);
    EXPECT_EQ(dialog.baudrateComboBox()->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(dialog.portComboBox()->currentText(), QStringLiteral("/dev/ttyUSB7"));

    dialog.baudrateComboBox()->setCurrentIndex(1);  // "1000000"
    // setEditText puts in free text, as a user would type a port that is not in the list.
    dialog.portComboBox()->setEditText(QStringLiteral("/dev/ttyACM0"));
    EXPECT_TRUE(dialog.OkClick());
    EXPECT_EQ(port.baudRate, 1000000);
    EXPECT_EQ(port.name, "/dev/ttyACM0");

    // The blank and the semicolon make this no port name. OkClick reports false and the name
    // accepted before stays.
    dialog.portComboBox()->setEditText(QStringLiteral("COM 9; x"));
    EXPECT_FALSE(dialog.OkClick());
    EXPECT_EQ(port.name, "/dev/ttyACM0");
}

// Gathers the texts in the order of the box, so one comparison covers sorting, duplicates and
// entries left out.
QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

TEST(Dialogs, GotoListsTheLoadedPlacesSortedMovesToATypedTownAndGoesBack) {
    UiStation u;
    MapView& view = u.station.view;
    // The view and the map records hold radians; this factor turns the degrees written here into
    // them.
    constexpr double deg = std::numbers::pi / 180;
    // Latitude comes first here, while the tuples below give longitude first.
    view.setCenter(51 * deg, 6 * deg);
    MapLists& maps = u.station.maps;
    // Names as the town file gives them, with the blank before each.
    for (const auto& [name, lon, lat] : {std::tuple{" Prague", 14.4, 50.1},
                                         {" de Bilt", 5.18, 52.11},
                                         {" Bonn", 7.1, 50.73},
                                         {" Prague", 1.0, 1.0}}) {
        TownRecord* town = maps.towns.append();
        town->name = name;
        town->point.longitude = lon * deg;
        town->point.latitude = lat * deg;
    }
    // The second airport has "N/A" for its IATA code. With IATA names chosen below it has nothing
    // to be listed under, so only "DUS" is expected.
    for (const auto& [icao, iata, lon, lat] :
         {std::tuple{"EDDL", "DUS", 6.77, 51.29}, {"EDXX", "N/A", 10.0, 52.0}}) {
        AirportRecord* port = maps.airports.append();
        port->icao = icao;
        port->iata = iata;
        port->position.longitude = lon * deg;
        port->position.latitude = lat * deg;
    }
    // Chosen before the form is made, because the form's airport list is checked straight after.
    view.options.airportNames = AirportNames::Iata;
    TForm5 form(u.station);
    // The sort ignores case: "de Bilt" stands between "Bonn" and "Prague", where a plain byte
    // order would put it last. The leading blanks are gone, and both places called Prague keep an
    // entry.
    EXPECT_EQ(entries(form.townComboBox()), (QStringList{"Bonn", "de Bilt", "Prague", "Prague"}));
    EXPECT_EQ(entries(form.portComboBox()), QStringList{"DUS"});

    // Typing moves the map only once the text is a whole name. "prag" leaves the centre at 51
    // degrees; the added "ue" completes "prague", which matches whatever its case.
    QTest::keyClicks(form.townComboBox()->lineEdit(), QStringLiteral("prag"));
    EXPECT_NEAR(view.CenterLat, 51 * deg, 1e-9);  // no whole name yet
    QTest::keyClicks(form.townComboBox()->lineEdit(), QStringLiteral("ue"));
    EXPECT_NEAR(view.CenterLat, 50.1 * deg, 1e-9);  // the first of the two wins
    EXPECT_NEAR(view.CenterLon, 14.4 * deg, 1e-9);
    form.portComboBox()->setCurrentIndex(0);
    EXPECT_NEAR(view.CenterLon, 6.77 * deg, 1e-9);
    // The map returns to the centre it had when the form was made, 51 and 6 degrees, and not to
    // Prague, the stop before the airport.
    form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();  // "go back"
    EXPECT_NEAR(view.CenterLat, 51 * deg, 1e-9);
    EXPECT_NEAR(view.CenterLon, 6 * deg, 1e-9);
}

TEST(Dialogs, GotoListsStayOpenUnderTheirEditLinesAndAClickInThemGoesThere) {
    UiStation u;
    MapView& view = u.station.view;
    constexpr double deg = std::numbers::pi / 180;
    view.setCenter(51 * deg, 6 * deg);
    for (const auto& [name, lon, lat] :
         {std::tuple{" Bonn", 7.1, 50.73}, {" Prague", 14.4, 50.1}}) {
        TownRecord* town = u.station.maps.towns.append();
        town->name = name;
        town->point.longitude = lon * deg;
        town->point.latitude = lat * deg;
    }
    TForm5 form(u.station);
    form.show();
    QListView* list = form.townList();
    // The list is visible without a popup having been opened, so it can be clicked straight away.
    ASSERT_TRUE(list->isVisible());
    // Asserted, because the second row is used below and must exist.
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("Prague"));

    const QModelIndex prague = list->model()->index(1, 0);
    // visualRect is in the coordinates of the viewport, so the click goes to the viewport and not
    // to the list widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(prague).center());
    EXPECT_EQ(form.townComboBox()->currentText(), QStringLiteral("Prague"));
    EXPECT_NEAR(view.CenterLat, 50.1 * deg, 1e-9);
    EXPECT_NEAR(view.CenterLon, 14.4 * deg, 1e-9);
}

TEST(Dialogs, WindowsMadeOnEachUseOpenAtTheirDesignSizeOrWhatTheirContentNeeds) {
    UiStation u;
    WiredWindow window(u.station);
    Windows& w = window.windows();
    // The about text and the two place lists have room of their own; the windows without a
    // design size take what their content asks for.
    const struct {
        // The four windows are opened while this table is filled, so they are all open together
        // when the loop starts. An empty QSize() is invalid and marks a window without a design
        // size.
        const char* name;
        QWidget* form;
        QSize designed;
    } forms[] = {
        {"about", w.about1Click(), QSize(567, 565)},
        {"goto", w.gotoTown1Click(), QSize(438, 367)},
        {"network setup", w.Networksetting1Click(), QSize()},
        {"Log-Setup", w.Log1Click(), QSize()},
    };
    for (const auto& f : forms) {
        ASSERT_TRUE(f.form->isVisible()) << f.name;
        // An invalid design size falls back to the window's own size hint, so no pixel numbers
        // that depend on fonts are needed for those windows.
        const QSize wanted = f.designed.isValid() ? f.designed : f.form->sizeHint();
        EXPECT_EQ(f.form->size(), wanted)
            << f.name << ": " << f.form->width() << " x " << f.form->height();
        f.form->close();
    }
}

TEST(Dialogs, TheTileNoticeCountsDownBeforeItLetsTheUserGoOn) {
    Twait4osm notice;
    notice.show();
    EXPECT_FALSE(notice.continueButton()->isEnabled());
    EXPECT_EQ(notice.countdown()->text(), QStringLiteral("wait 10 seconds"));
    // The ticks are called directly, so the test need not wait ten real seconds. Nine of them
    // bring the count from 10 to 1 with the button still off; the tenth frees it and empties the
    // text.
    for (int i = 0; i < 9; ++i) notice.tick();
    EXPECT_EQ(notice.countdown()->text(), QStringLiteral("wait 1 seconds"));
    notice.tick();
    EXPECT_TRUE(notice.continueButton()->isEnabled());
    EXPECT_TRUE(notice.countdown()->text().isEmpty());
}

}  // namespace
}  // namespace aerotrace::test
