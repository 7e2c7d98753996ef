// The window shows the two lists the cycle fills and switches them by a click.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "station/Station.h"
#include "ui/LineList.h"
#include "ui/MainWindow.h"

namespace aerotrace::test {
namespace {

void click(LineList* list) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &press);
    QCoreApplication::sendEvent(list->viewport(), &release);
}

TEST(MainWindow, ShowsAndSwitchesTheTwoLists) {
    QTemporaryDir home;
    Station station(256, home.path().toStdString() + "/");
    station.memo1.add("before the window");

    MainWindow window(station, QStringLiteral("  (small)"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("AEROTRACE 2.6  (small)"));
    EXPECT_EQ(window.memo1()->toPlainText(), QStringLiteral("before the window"));

    click(window.memo1());
    EXPECT_TRUE(station.options.rawListing);
    EXPECT_TRUE(window.memo1()->toPlainText().endsWith("++RAW-data listing enabled"));

    click(window.memo2());
    EXPECT_FALSE(station.options.decodedListing);
    EXPECT_EQ(window.memo2()->toPlainText(),
              QStringLiteral("--data listing disabled\n--click again to see decoded data"));

    // The cycle's clearing past 20,000 lines empties the control too.
    station.memo2.clear();
    EXPECT_TRUE(window.memo2()->toPlainText().isEmpty());
    EXPECT_EQ(station.memo2.count(), 0u);  // the control keeps the lines, not the station
}

TEST(MainWindow, AFloodOfLinesArrivesWholeAndInOrder) {
    QTemporaryDir home;
    Station station(256, home.path().toStdString() + "/");
    MainWindow window(station, QStringLiteral("  (small)"));
    QStringList expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "line " + std::to_string(i);
        station.memo1.add(line);
        expected << QString::fromStdString(line);
    }
    const QString all = expected.join(QLatin1Char('\n'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.memo1()->toPlainText() == all; }, 10000))
        << "the flood did not show whole and in order";

    // A clearing while a flood is still being added drops what has not shown yet.
    for (int i = 0; i < 1000; ++i) station.memo2.add("dropped " + std::to_string(i));
    station.memo2.clear();
    station.memo2.add("after the clearing");
    // The list shows its lines on a refresh timer, late on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.memo2()->toPlainText().isEmpty(); }, 10000));
    EXPECT_EQ(window.memo2()->toPlainText(), QStringLiteral("after the clearing"));
}

}  // namespace
}  // namespace aerotrace::test
