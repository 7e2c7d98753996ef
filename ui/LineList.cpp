/*
 * Keeps text lines in a ring and shows them in a scroll area that paints its rows itself. Adding a
 * line only stores it and schedules a refresh; the refresh adjusts the scroll bars and asks for a
 * repaint, which reads the visible rows back from the ring. Rows count from the oldest kept line
 * and shift as lines drop out, while the selection is held in running line numbers and turned into
 * rows on use. Font measurements are cached and must be renewed whenever the font changes, because
 * painting and mouse hits both rely on them.
 */
#include "ui/LineList.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace aerotrace {

// A capacity of 0 is raised to 1, since the slot arithmetic divides by it.
LineRing::LineRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

// While there is room the line goes behind the newest one, in a slot left over from before a clear
// or in a new one. Once full, it overwrites the oldest slot and head_ moves on. With capacity 3,
// adding A, B, C, D puts D in slot 0, head_ at 1 and gone_ at 1, so row 0 is B with number 1.
void LineRing::push(std::string_view line) {
    if (size_ < capacity_) {
        const std::size_t slot = (head_ + size_) % capacity_;
        if (slot == slots_.size()) slots_.emplace_back();
        slots_[slot].assign(line);
        ++size_;
        return;
    }
    slots_[head_].assign(line);
    head_ = (head_ + 1) % capacity_;
    ++gone_;
}

// The numbers run on instead of restarting, so an old number can never name a new line. The
// strings stay in their slots for reuse.
void LineRing::clear() {
    gone_ += size_;
    head_ = 0;
    size_ = 0;
}

// Row must be below size(), which is not checked here. The view points into the slot and holds
// only until a later push overwrites it.
std::string_view LineRing::at(std::size_t row) const {
    return slots_[(head_ + row) % capacity_];
}

namespace {

QString latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

LineList::LineList(QWidget* parent, std::size_t capacity)
    : QAbstractScrollArea(parent), ring_(capacity) {
    setFocusPolicy(Qt::StrongFocus);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    setFont(font);
    measureFont();
    verticalScrollBar()->setSingleStep(1);
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { refresh(); });
    sinceRefresh_.start();
}

void LineList::appendLine(std::string_view line) {
    ring_.push(line);
    // Compares byte counts, which is cheap and matches the width order in a fixed-pitch font. The
    // width in pixels is measured later, at the refresh.
    if (line.size() > widestLine_.size()) {
        widestLine_.assign(line);
        textWidthStale_ = true;
    }
    scheduleRefresh();
}

void LineList::clear() {
    ring_.clear();
    widestLine_.clear();
    textWidth_ = 0;
    textWidthStale_ = false;
    hasSelection_ = false;
    selecting_ = false;
    scheduleRefresh();
}

QString LineList::line(int row) const {
    if (row < 0 || row >= lineCount()) return {};
    return latin1(ring_.at(std::size_t(row)));
}

QString LineList::toPlainText() const {
    QString text;
    for (std::size_t row = 0; row < ring_.size(); ++row) {
        if (row > 0) text += QLatin1Char('\n');
        text += latin1(ring_.at(row));
    }
    return text;
}

std::pair<int, int> LineList::selectedRows() const {
    if (!hasSelection_ || ring_.size() == 0) return {-1, -1};
    const std::uint64_t first = ring_.firstNumber();
    const std::uint64_t last = first + ring_.size() - 1;
    const std::uint64_t from = std::max(std::min(anchor_, cursor_), first);
    const std::uint64_t to = std::min(std::max(anchor_, cursor_), last);
    if (from > to) return {-1, -1};
    return {int(from - first), int(to - first)};
}

QString LineList::selectedText() const {
    const auto [from, to] = selectedRows();
    QString text;
    for (int row = from; row >= 0 && row <= to; ++row) {
        if (row > from) text += QLatin1Char('\n');
        text += line(row);
    }
    return text;
}

// Selects the lines present now; lines added later get higher numbers and stay outside.
void LineList::selectAll() {
    if (ring_.size() == 0) return;
    hasSelection_ = true;
    anchor_ = ring_.firstNumber();
    cursor_ = ring_.firstNumber() + ring_.size() - 1;
    viewport()->update();
}

void LineList::copy() {
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

int LineList::firstVisibleRow() const {
    return verticalScrollBar()->value();
}

int LineList::rowsInView() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

int LineList::topOffset() const {
    // As in a text editor, the margin is above the first line, not above every top row.
    return firstVisibleRow() == 0 ? kMargin : 0;
}

void LineList::scheduleRefresh() {
    if (refreshTimer_.isActive()) return;
    // A flood of lines moves the scroll bars and repaints a few times a second, not per line.
    const qint64 since = sinceRefresh_.elapsed();
    // 30 ms after the last refresh the timer waits another 70; after 100 ms or more it fires as
    // soon as the event loop runs. Lines that come meanwhile share that one refresh.
    refreshTimer_.start(since >= kRefreshMs ? 0 : int(kRefreshMs - since));
}

void LineList::refresh() {
    // Resizing and font changes call this directly, so a refresh still waiting is no longer
    // needed.
    refreshTimer_.stop();
    sinceRefresh_.restart();
    QScrollBar* vbar = verticalScrollBar();
    // At the end the view follows the newest line; elsewhere it keeps its lines in view while
    // the oldest ones leave the ring.
    const bool atEnd = vbar->value() >= vbar->maximum();
    const std::uint64_t dropped = ring_.firstNumber() - firstNumberShown_;
    firstNumberShown_ = ring_.firstNumber();
    // With the top at row 40 and 15 lines dropped, the same line is now row 25. If 40 or more have
    // gone, the view stays at row 0.
    const int keptTop = dropped >= std::uint64_t(vbar->value()) ? 0 : vbar->value() - int(dropped);
    const int rows = rowsInView();
    vbar->setRange(0, std::max(0, lineCount() - rows));
    vbar->setPageStep(rows);
    vbar->setValue(atEnd ? vbar->maximum() : keptTop);

    if (textWidthStale_) {
        textWidth_ = fontMetrics().horizontalAdvance(latin1(widestLine_));
        textWidthStale_ = false;
    }
    QScrollBar* hbar = horizontalScrollBar();
    const int width = viewport()->width();
    hbar->setRange(0, std::max(0, textWidth_ + 2 * kMargin - width));
    hbar->setPageStep(width);
    hbar->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    viewport()->update();
}

// Looks up the glyph and advance of each Latin-1 character once, so that drawing a row needs only
// table reads. Control characters get glyph 0, which sends their row to ordinary text drawing. The
// size test keeps the tables from being read when the font does not return one glyph per
// character.
void LineList::measureFont() {
    const QFontMetrics metrics = fontMetrics();
    rowHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    rawFont_ = QRawFont::fromFont(font());
    QString all;
    for (int c = 0; c < 256; ++c) all += QChar(c);
    const QList<quint32> glyphs = rawFont_.glyphIndexesForString(all);
    const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(glyphs);
    for (int c = 0; c < 256; ++c) {
        const bool printable = c >= 0x20 && c != 0x7F && glyphs.size() == 256;
        glyphOf_[c] = printable ? glyphs[c] : 0;
        advanceOf_[c] = printable ? advances[c].x() : 0;
    }
    textWidthStale_ = !widestLine_.empty();
}

// With rows 13 pixels high and the list at its top, y 30 gives (30 - 4) / 13 = row 2. A point
// below the last line counts as the last line; callers make sure that the ring is not empty.
std::uint64_t LineList::numberAt(int y) const {
    const int row = std::min(firstVisibleRow() + std::max(0, y - topOffset()) / rowHeight_,
                             std::max(0, lineCount() - 1));
    return ring_.firstNumber() + std::uint64_t(row);
}

void LineList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const int first = firstVisibleRow();
    const int x = kMargin - horizontalScrollBar()->value();
    const int width = viewport()->width();
    const auto [selFrom, selTo] = selectedRows();
    const QRect dirty = event->rect();
    for (int row = first, y = topOffset(); row < lineCount() && y < viewport()->height();
         ++row, y += rowHeight_) {
        // Skips rows outside the area to repaint, so a small exposed strip does not redraw the
        // whole view.
        if (y + rowHeight_ <= dirty.top() || y > dirty.bottom()) continue;
        const bool selected = row >= selFrom && row <= selTo && selFrom >= 0;
        if (selected) painter.fillRect(0, y, width, rowHeight_, colours.highlight());
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const std::string_view text = ring_.at(std::size_t(row));
        if (!drawGlyphs(painter, x, y + ascent_, text))
            painter.drawText(x, y + ascent_, latin1(text));
    }
}

// Collects the whole row before drawing, so a false result means that nothing was painted and the
// caller can draw the row without doubling it.
bool LineList::drawGlyphs(QPainter& painter, int x, int baseline, std::string_view text) {
    if (!rawFont_.isValid()) return false;
    QVarLengthArray<quint32, 256> glyphs;
    QVarLengthArray<QPointF, 256> positions;
    qreal at = 0;
    for (const char c : text) {
        // The cast matters where char is signed: byte 0xE9 must index entry 233, not -23.
        const std::uint32_t glyph = glyphOf_[std::uint8_t(c)];
        if (glyph == 0) return false;
        glyphs.append(glyph);
        positions.append(QPointF(at, 0));
        at += advanceOf_[std::uint8_t(c)];
    }
    if (glyphs.isEmpty()) return true;
    QGlyphRun run;
    run.setRawFont(rawFont_);
    // The run refers to these arrays without copying them, so they must live until it is drawn.
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));
    painter.drawGlyphRun(QPointF(x, baseline), run);
    return true;
}

void LineList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void LineList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        refresh();
    }
}

void LineList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || ring_.size() == 0) return;
    const std::uint64_t n = numberAt(event->position().toPoint().y());
    cursor_ = n;
    if (!(event->modifiers() & Qt::ShiftModifier) || !hasSelection()) anchor_ = n;
    hasSelection_ = true;
    selecting_ = true;
    viewport()->update();
}

void LineList::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || ring_.size() == 0) return;
    const int y = event->position().toPoint().y();
    // Dragging past an edge scrolls the list a row.
    QScrollBar* vbar = verticalScrollBar();
    if (y < 0) vbar->setValue(vbar->value() - 1);
    if (y >= viewport()->height()) vbar->setValue(vbar->value() + 1);
    // Taken after the scrolling, so the selection reaches the row that has just come into view.
    cursor_ = numberAt(std::clamp(y, 0, viewport()->height() - 1));
    viewport()->update();
}

void LineList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selecting_ = false;
    emit clicked();
}

void LineList::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vbar = verticalScrollBar();
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument || event->key() == Qt::Key_Home) {
        vbar->setValue(0);
    } else if (event == QKeySequence::MoveToEndOfDocument || event->key() == Qt::Key_End) {
        // Being at the maximum also makes the next refresh follow new lines again.
        vbar->setValue(vbar->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LineList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &LineList::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"), this, &LineList::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(ring_.size() > 0);
    // Lines can still arrive while the menu is open; copy and selectAll therefore check again for
    // themselves instead of relying on the enabled state set above.
    menu.exec(event->globalPos());
}

}  // namespace aerotrace
