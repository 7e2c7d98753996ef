// The filter window follows the aircraft picked in the aircraft list, shows its state after
// each of its frames, and logs them while asked to.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "sim/FrameBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/UiSupport.h"
#include "ui/AircraftGrid.h"
#include "ui/FilterForm.h"
#include "ui/LineList.h"

namespace aerotrace::test {
namespace {

namespace fb = aerotrace::frames;

// A test station with the main window and its filter window, wired so that decoded frames reach
// the form. The station is the base class, so it exists before the window that uses it and is
// destroyed after it.
struct FilterWindow : UiStation {
    FilterWindow() : window(station), form(window.windows().filterForm()) {
        station.outlets.filter = &form;
        window.show();
    }
    // Puts the default outlet back. This body runs before the members are destroyed, so the
    // station does not keep a pointer to a form that is gone.
    ~FilterWindow() { station.outlets.filter = Outlets().filter; }

    // Sends one identification frame the whole way: build it, copy its 14 bytes, stamp it with the
    // station's clock, hand it to the intake and decode it. The decoder runs before the return, so
    // a test can check the form on the next line.
    void identification(uint32_t address, const char* ident) {
        const fb::Frame f = fb::ExtendedSquitter(address, 5, fb::IdentificationMe(4, 3, ident));
        RawFrame r;
        std::memcpy(r.data, f.data, 14);
        r.time = station.clock.now();
        station.intake.getnextframe(r);
        station.decoder.Decode();
    }
    // Clicks the aircraft's row as a user would. The table is rebuilt first, so that newly added
    // aircraft have rows. The row is searched for by slot, because row and slot numbers need not
    // agree.
    void pick(int slot) {
        station.cycle.make_Table();
        AircraftGrid& list = *window.aircraftList();
        for (int row = 0; row < list.tableModel().rowCount(); ++row)
            if (list.tableModel().slotAt(row) == slot) {
                const QRect cell = list.visualRect(list.model()->index(row, 1));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        ADD_FAILURE() << "no row for slot " << slot;
    }
    QString memoF() { return form.memoF().toPlainText(); }

    // Declared before the form, because members are initialised in this order and the reference is
    // taken from the window.
    WiredWindow window;
    TFilterForm& form;
};

TEST(FilterForm, OpensFromTheMenuFollowsThePickedAircraftAndClosesWithItsAddressCleared) {
    FilterWindow w;
    TFilterForm& form = w.form;
    // plane() gives the slot, which pick() needs to find the row.
    const int klm = w.plane(0x4840D6);
    const int dlh = w.plane(0x3C6586);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Filter"));
    EXPECT_EQ(form.size(), QSize(501, 548));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.memoF(), QStringLiteral("filtered data"));
    EXPECT_EQ(form.edit1().text(), QStringLiteral("000000"));
    EXPECT_EQ(form.logButton().text(), QStringLiteral("start log to file"));
    EXPECT_EQ(form.memoFL().line(0), QStringLiteral("Logfile-data"));

    w.window.action("filter1")->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(w.station.options.filterEnabled);
    EXPECT_TRUE(w.window.action("filter1")->isChecked());
    EXPECT_TRUE(form.timer1().isActive());

    w.pick(klm);
    EXPECT_EQ(form.edit1().text(), QStringLiteral("4840D6"));
    w.identification(0x4840D6, "KLM1023");
    EXPECT_TRUE(w.memoF().contains(QStringLiteral("ICAO24           4840D6\n")))
        << w.memoF().toStdString();
    EXPECT_TRUE(w.memoF().contains(QStringLiteral("Ident            KLM1023 ")));
    // Kept as the text to compare with: neither a frame from another aircraft nor a second pick of
    // the same one may change it.
    const QString shown = w.memoF();
    w.identification(0x3C6586, "DLH4AB");
    EXPECT_EQ(w.memoF(), shown) << "another aircraft's frame leaves the block";

    w.pick(klm);
    EXPECT_EQ(w.memoF(), shown) << "picking the followed aircraft again keeps the block";
    w.pick(dlh);
    EXPECT_EQ(w.memoF(), QString()) << "picking another one empties it";
    EXPECT_EQ(form.edit1().text(), QStringLiteral("3C6586"));

    // A typed text that is no number gives the field its address back.
    form.edit1().selectAll();
    // The key replaces the selected text with "q", which is no hex digit, so the field falls back
    // to the address being followed.
    QTest::keyClicks(&form.edit1(), QStringLiteral("q"));
    EXPECT_EQ(form.edit1().text(), QStringLiteral("3C6586"));
    form.edit1().selectAll();
    // Small letters are accepted too: "4840d6" gives the address 0x4840D6, and the next frame from
    // it fills the block again.
    QTest::keyClicks(&form.edit1(), QStringLiteral("4840d6"));
    EXPECT_EQ(w.station.filter.filterAddress(), 0x4840D6u);
    w.identification(0x4840D6, "KLM1023");
    EXPECT_TRUE(w.memoF().contains(QStringLiteral("ICAO24           4840D6\n")));

    // The last frame was stamped before this step, so it is now 25 s old. The bar ends at 20, and
    // the timer's handler is called directly instead of waiting for it.
    w.station.clock.advanceSeconds(25);
    form.Timer1Timer();
    EXPECT_EQ(form.progressBar1().value(), 20) << "no frame for 20 s or more: the bar stands full";

    // Moved before closing, so that the reopened window can be compared with the stored place.
    form.move(60, 70);
    QTest::mouseClick(w.form.findChild<QPushButton*>(QStringLiteral("FilterCloseButton")),
                      Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(w.station.options.filterEnabled);
    EXPECT_FALSE(form.timer1().isActive());
    EXPECT_EQ(form.edit1().text(), QStringLiteral("000000"));
    EXPECT_EQ(w.station.filter.filterAddress(), 0u);
    EXPECT_GT(w.station.windows.filter.width, 0) << "its place is kept";

    // Opened again it stands where it was, with the bar from 0; its close box hides it as
    // the menu item does.
    w.window.action("filter1")->trigger();
    EXPECT_EQ(form.progressBar1().value(), 0);
    EXPECT_EQ(form.x(), w.station.windows.filter.left);
    // close() takes the path of the title bar's close box, which must switch the option off just
    // as the button does.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(w.station.options.filterEnabled);
    w.window.refreshMenus();  // as the menu does when it opens
    EXPECT_FALSE(w.window.action("filter1")->isChecked());
}

TEST(FilterForm, TheLogButtonStartsAndStopsTheAircraftsLog) {
    FilterWindow w;
    TFilterForm& form = w.form;
    w.plane(0x4840D6);
    w.window.action("filter1")->trigger();
    // The address is set before the log starts, since the name of the log file begins with it.
    w.form.SetFilterAddress(0x4840D6);

    QTest::mouseClick(&form.logButton(), Qt::LeftButton);
    EXPECT_EQ(form.logButton().text(), QStringLiteral("stop log to file"));
    const std::string path = w.station.filter.logPath();
    // The name is made of the address and the time of the station's clock, which stands at
    // 12:00:00 on 1 May 2026 here.
    EXPECT_EQ(path, w.station.programFolder + "log/4840D6_2026_05_01_12_00_00.txt");
    w.identification(0x4840D6, "KLM1023");
    // The second click closes the file, so it is complete when it is read below.
    QTest::mouseClick(&form.logButton(), Qt::LeftButton);
    EXPECT_EQ(form.logButton().text(), QStringLiteral("start log to file"));

    const QString header = QStringLiteral("Aerotrace-LogFile  for  4840D6  2026_05_01");
    LineList& list = form.memoFL();
    // Five lines: the heading that was there from the start, the opening note, the header, one
    // decoded frame and the closing note. Asserted, because each index below relies on it.
    ASSERT_EQ(list.lineCount(), 5);
    EXPECT_EQ(list.line(1), QStringLiteral("open logfile 4840D6_2026_05_01_12_00_00.txt"));
    EXPECT_EQ(list.line(2), header);
    EXPECT_TRUE(list.line(3).startsWith(QStringLiteral("4840D6 "))) << "the frame's decoded line";
    EXPECT_EQ(list.line(4), QStringLiteral("logfile closed"));
    const std::string file = testsupport::readFile(path);
    // The header line is followed by the raw frame in hex. Its first byte is format 17 shifted
    // left by three bits plus the 5 given to the builder: 136 + 5 = 141, or 8D. The address comes
    // next.
    EXPECT_TRUE(file.starts_with(header.toStdString() + "\r\n*8D4840D6")) << file;
    // The file's last line ends with the same decoded text as the list shows, so the two cannot
    // drift apart unnoticed.
    EXPECT_TRUE(file.ends_with(",DF17:," + list.line(3).toStdString() + "\r\n")) << file;
}

}  // namespace
}  // namespace aerotrace::test
