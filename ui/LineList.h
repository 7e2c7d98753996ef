#pragma once
// A read-only list of text lines for the side panel's message lists. It keeps the newest lines
// in a bounded ring and paints only the rows in view, so adding a line costs a copy of its
// bytes whatever the list holds; the view follows the newest line while it is scrolled to the
// end. Lines can be selected (click, drag, shift-click, Ctrl+A) and copied (Ctrl+C, context
// menu).
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QRawFont>
#include <QTimer>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "station/MessageList.h"

class QPainter;

namespace aerotrace {

// The newest lines up to a capacity: a line added to a full ring replaces the oldest one. The
// slots keep their storage, so a ring that has filled once adds lines without allocating.
class LineRing {
  public:
    explicit LineRing(std::size_t capacity);

    void push(std::string_view line);
    void clear();
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // row 0 is the oldest line kept.
    std::string_view at(std::size_t row) const;
    // The running number of row 0: every line ever added has its own number, so a selection
    // can name lines while the ring moves under it.
    std::uint64_t firstNumber() const { return gone_; }

  private:
    std::vector<std::string> slots_;
    std::size_t capacity_;
    std::size_t head_ = 0;  // the slot of row 0
    std::size_t size_ = 0;
    std::uint64_t gone_ = 0;  // lines that left the ring (dropped or cleared)
};

class LineList : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // The most lines the list holds: the station clears a list once it has shown this many.
    static constexpr std::size_t kDefaultCapacity = MessageList::kClearLimit;
    // The view follows the lines at most this often (ms), however fast lines come: painting
    // text costs far more than keeping it.
    static constexpr int kRefreshMs = 100;

    explicit LineList(QWidget* parent = nullptr, std::size_t capacity = kDefaultCapacity);

    // line: 8-bit text (Latin-1), one line without its line end.
    void appendLine(std::string_view line);
    void clear();

    int lineCount() const { return int(ring_.size()); }
    QString line(int row) const;
    // Every line, joined by '\n'.
    QString toPlainText() const;
    QString selectedText() const;
    bool hasSelection() const { return hasSelection_ && selectedRows().first >= 0; }
    void selectAll();
    // Puts the selected lines on the clipboard.
    void copy();
    // The row shown at the top and the number of whole rows the view has room for.
    int firstVisibleRow() const;
    int rowsInView() const;

  signals:
    // A left click (press and release) anywhere in the list.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    static constexpr int kMargin = 4;  // around the text, as a text editor's page margin

    void scheduleRefresh();
    void refresh();
    void measureFont();
    // Draws a row from the font's glyphs of its 8-bit characters, without the text layout a
    // string drawing runs; false when a character has no glyph in the font.
    bool drawGlyphs(QPainter& painter, int x, int baseline, std::string_view text);
    int topOffset() const;  // of the top row in the viewport
    // The line number under a point of the viewport, clamped to the lines there are.
    std::uint64_t numberAt(int y) const;
    // The selected rows of the ring [first, last], or {-1, -1}.
    std::pair<int, int> selectedRows() const;

    LineRing ring_;
    QTimer refreshTimer_;
    QElapsedTimer sinceRefresh_;
    std::uint64_t firstNumberShown_ = 0;  // the ring's first number at the last refresh

    QRawFont rawFont_;
    std::uint32_t glyphOf_[256] = {};  // the glyph of each 8-bit character, 0 for none
    qreal advanceOf_[256] = {};
    int rowHeight_ = 1;
    int ascent_ = 0;
    int textWidth_ = 0;  // the widest line's width in pixels
    bool textWidthStale_ = false;
    std::string widestLine_;  // the longest line since the last clearing

    bool hasSelection_ = false;
    bool selecting_ = false;  // the left button is down and drags the selection
    std::uint64_t anchor_ = 0;
    std::uint64_t cursor_ = 0;
};

}  // namespace aerotrace
