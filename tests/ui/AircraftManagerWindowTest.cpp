// The aircraft manager window: opened and closed from the menu, it shows both lists and
// takes saved registry pages over while it is open.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "tests/ui/UiSupport.h"

namespace aerotrace::test {
namespace {

// Creates the parent folders first, because an ofstream does not make them, and folders that
// already exist are no error. Binary mode keeps each "\r\n" as written. The stream is a temporary,
// so the file is closed and complete on disk when the statement ends.
void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Builds a registry page with one aircraft row under the three headings. The type is fixed at
// A320, so a caller tells its pages apart by registration and address.
std::string page(const char* registration, const char* address) {
    return std::string(
               "<table><tr><th>Registration</th><th>Type</th><th>ICAO24</th></tr><tr><td>") +
           registration + "</td><td>A320</td><td>" + address + "</td></tr></table>";
}

// Compares the exact caption and returns the first child button that has it. If none has, the
// failure is recorded and null returned; ADD_FAILURE itself does not end the test.
QPushButton* buttonOf(QWidget& window, const char* caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QLatin1String(caption)) return b;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

// The split keeps empty parts, so an empty memo gives a list of one empty string, not an empty
// list.
QStringList linesOf(QWidget& window, const char* memo) {
    return window.findChild<QPlainTextEdit*>(QLatin1String(memo))
        ->toPlainText()
        .split(QLatin1Char('\n'));
}

TEST(AircraftManagerWindow, ShowsTheListsAndTakesSavedPagesOverWhileOpen) {
    UiStation u;
    const std::string home = u.station.programFolder;
    u.station.initFile.kept.htmlPath = home + "html/";
    // Three entries, which the group title counts below. The one with "ufo" in place of a country
    // is the one that "Erase all UFOs" takes out.
    write(home + "extra/airframesunknown.txt",
          "3C6586:Germany   :::\r\n4B1235:Switzerland:::\r\n000001:ufo       :::\r\n");
    write(home + "extra/icao24plus1.txt", "4B1234\tHB-ABC\tA320\tAirbus\r\n");
    WiredWindow window(u.station);
    TAAmanager& form = window.windows().aaManager();
    EXPECT_FALSE(form.isVisible());  // made hidden with the main window

    QAction* item = window.action(QStringLiteral("manageunknownaircraft1"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aircraftmanager"));
    EXPECT_EQ(form.size(), QSize(944, 661));
    EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("UfoGroupBox"))->title(),
              QStringLiteral("my list of 3 unknown aircraft"));
    EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("ExtraGroupBox"))->title(),
              QStringLiteral("my list of 1 known aircraft"));
    EXPECT_EQ(linesOf(form, "UfoMemo").at(1), QStringLiteral("4B1235:Switzerland:::"));

    buttonOf(form, "Erase all UFOs")->click();
    // The two entries with a real country stay, in their old order.
    EXPECT_EQ(linesOf(form, "UfoMemo"),
              (QStringList{"3C6586:Germany   :::", "4B1235:Switzerland:::"}));
    EXPECT_EQ(linesOf(form, "InfoMemo"), (QStringList{"Log:", "1 ufos removed"}));

    // One page now; the next one a second later, while the window stays open.
    write(home + "html/AIRFRAMES1.htm", page("D-AIBA", "3C6586"));
    // The click reads the page that is already there. Its address moves from the unknown list to
    // the known one. The page has no column for the maker, so the new line ends in a tab with
    // nothing after it.
    buttonOf(form, "read HTML-File")->click();
    EXPECT_EQ(linesOf(form, "ExtraMemo").last(), QStringLiteral("3C6586\tD-AIBA\tA320\t"));
    EXPECT_EQ(linesOf(form, "UfoMemo"), QStringList{"4B1235:Switzerland:::"});
    EXPECT_TRUE(form.aaTimer()->isActive());
    write(home + "html/AIRFRAMES2.htm", page("HB-XYZ", "4B1235"));
    // qWaitFor runs the event loop, without which the form's timer could not fire. Three lines are
    // the one from the file at the start plus D-AIBA and HB-XYZ; the wait gives up after 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesOf(form, "ExtraMemo").size() == 3; }, 5000));
    EXPECT_EQ(linesOf(form, "UfoMemo").size(), 0 + 1);  // an empty list shows one empty line
    EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("UfoGroupBox"))->title(),
              QStringLiteral("my list of 0 unknown aircraft"));
    // A page that has been taken over is removed from the folder.
    EXPECT_FALSE(std::filesystem::exists(home + "html/AIRFRAMES2.htm"));

    // "Close" hides the window where it stood and ends the page reading.
    form.move(40, 30);
    buttonOf(form, "Close")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.aaTimer()->isActive());
    EXPECT_FALSE(form.managerChecked());
    // Closing stores the window's place in the station; 944 is the width it opened with.
    EXPECT_EQ(u.station.windows.aaManager.width, 944);

    // The tool button opens it again; closing it from its title bar hides it the same way.
    window.action(QStringLiteral("AircraftManagerButton"))->trigger();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.managerChecked());
}

TEST(AircraftManagerWindow, APickedPageSetsTheFolderOfSavedPages) {
    UiStation u;
    const std::string pages = u.station.programFolder + "registry pages/";
    write(pages + "AIRFRAMES7.htm", page("D-AIBA", "3C6586"));
    TAAmanager form(u.station);
    // The click returns while the dialog is still open, so the test can go on to work it.
    buttonOf(form, "select HTML-directory")->click();
    QFileDialog* dialog = form.htmlOpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->selectFile(QString::fromStdString(pages + "AIRFRAMES7.htm"));
    // accept() is protected in QFileDialog, so it is called by name as a slot.
    QMetaObject::invokeMethod(dialog, "accept");
    // The setting takes the folder of the picked file, with its closing slash and without the file
    // name.
    EXPECT_EQ(u.station.initFile.kept.htmlPath, pages);
    EXPECT_EQ(linesOf(form, "InfoMemo").last(), QString::fromStdString("Path: " + pages));
}

}  // namespace
}  // namespace aerotrace::test
