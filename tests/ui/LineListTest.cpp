// The message list control: its ring of lines, the view that follows the newest line, the
// selection and copying, and what it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "ui/LineList.h"

namespace aerotrace::test {
namespace {

std::string numbered(int i) {
    return "line " + std::to_string(i);
}

TEST(LineRing, KeepsTheNewestLinesUpToItsCapacity) {
    struct Case {
        std::size_t capacity;
        int pushed;
    };
    for (const Case c : {Case{4, 3}, Case{4, 4}, Case{4, 5}, Case{4, 11}, Case{1, 3}}) {
        LineRing ring(c.capacity);
        for (int i = 0; i < c.pushed; ++i) ring.push(numbered(i));
        const int kept = std::min(c.pushed, int(c.capacity));
        ASSERT_EQ(ring.size(), std::size_t(kept)) << c.capacity << " " << c.pushed;
        EXPECT_EQ(ring.firstNumber(), std::uint64_t(c.pushed - kept));
        for (int row = 0; row < kept; ++row)
            EXPECT_EQ(ring.at(std::size_t(row)), numbered(c.pushed - kept + row));
    }
}

TEST(LineRing, AClearingEmptiesItAndNumbersGoOn) {
    LineRing ring(3);
    for (int i = 0; i < 5; ++i) ring.push(numbered(i));
    ring.clear();
    EXPECT_EQ(ring.size(), 0u);
    ring.push("after");
    ring.push("a much longer line than any before, into a slot that held a short one");
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring.at(0), "after");
    EXPECT_EQ(ring.at(1), "a much longer line than any before, into a slot that held a short one");
    EXPECT_EQ(ring.firstNumber(), 5u);  // lines gone before stay counted
}

// A shown list with room for a few rows.
struct ShownList {
    explicit ShownList(std::size_t capacity = 1000) : list(nullptr, capacity) {
        list.resize(300, 150);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void add(int from, int to) {
        for (int i = from; i < to; ++i) list.appendLine(numbered(i));
    }
    // Lets the list catch up with what was added.
    void settle() { QTest::qWait(LineList::kRefreshMs + 50); }
    std::string topLine() const { return list.line(list.firstVisibleRow()).toStdString(); }
    LineList list;
};

TEST(LineList, FollowsTheNewestLineUnlessScrolledBack) {
    ShownList s;
    s.add(0, 100);
    s.settle();
    const int rows = s.list.rowsInView();
    EXPECT_EQ(s.topLine(), numbered(100 - rows));

    // Scrolled back, the same lines stay in view while new ones come and old ones go.
    s.list.verticalScrollBar()->setValue(80);
    s.add(100, 1050);
    s.settle();
    EXPECT_EQ(s.list.lineCount(), 1000);
    EXPECT_EQ(s.topLine(), "line 80");

    // Back at the end it follows again.
    s.list.verticalScrollBar()->setValue(s.list.verticalScrollBar()->maximum());
    s.add(1050, 1055);
    s.settle();
    EXPECT_EQ(s.topLine(), numbered(1055 - rows));
}

TEST(LineList, LinesFromBeforeItWasShownEndAtTheNewest) {
    LineList list;
    for (int i = 0; i < 50; ++i) list.appendLine(numbered(i));
    list.resize(300, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTest::qWait(LineList::kRefreshMs + 50);
    EXPECT_EQ(list.firstVisibleRow() + list.rowsInView(), 50);
}

// The y of a row's middle in the viewport, for a list scrolled to its top.
int rowMiddle(const LineList& list, int row) {
    return 4 + row * list.fontMetrics().height() + list.fontMetrics().height() / 2;
}

TEST(LineList, ClickedLinesAreSelectedAndCopied) {
    ShownList s(5);
    s.add(0, 5);
    s.settle();
    QSignalSpy clicks(&s.list, &LineList::clicked);
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, rowMiddle(s.list, 1)));
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(10, rowMiddle(s.list, 3)));
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&s.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "line 1\nline 2\nline 3");

    // The selection stays on its lines while older ones leave the ring.
    s.add(5, 7);
    EXPECT_EQ(s.list.selectedText().toStdString(), "line 2\nline 3");

    QTest::keyClick(&s.list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&s.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), s.list.toPlainText());
    EXPECT_EQ(s.list.lineCount(), 5);

    s.list.clear();
    EXPECT_FALSE(s.list.hasSelection());
}

// Pixels of a band of rows darker than mid-grey.
int inked(const QImage& image, int top, int height) {
    int n = 0;
    for (int y = top; y < top + height && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

TEST(LineList, PaintsEveryRowInViewAndTheSelectedOneHighlighted) {
    ShownList s;
    s.add(0, 100);
    s.settle();
    const int rows = s.list.rowsInView();
    const int height = s.list.fontMetrics().height();
    // Scrolled to the end, the rows start at the viewport's top edge.
    const int lastMiddle = (rows - 1) * height + height / 2;
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, lastMiddle));
    EXPECT_EQ(s.list.selectedText().toStdString(), "line 99");

    const QImage shot = s.list.viewport()->grab().toImage();
    for (int row = 0; row < rows - 1; ++row)
        EXPECT_GT(inked(shot, row * height, height), 20) << "row " << row;
    const QPalette& colours = s.list.palette();
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, lastMiddle), colours.color(QPalette::Highlight));
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, height / 2), colours.color(QPalette::Base));

    s.list.clear();
    s.settle();
    EXPECT_EQ(inked(s.list.viewport()->grab().toImage(), 0, s.list.viewport()->height()), 0);

    // A line with characters the font has no glyph for still shows the ones it has.
    s.list.appendLine("tab\there \x01 and \xB0 degrees");
    s.settle();
    EXPECT_GT(inked(s.list.viewport()->grab().toImage(), 0, 4 + height), 40);
}

}  // namespace
}  // namespace aerotrace::test
