/*
 * Draws interrogator sightings as coloured ticks on a time axis in an off-screen image, one row
 * per code, and turns the span between two mouse positions into a rate per minute. Ticks and mouse
 * readings both count from the start time that the last reset stored.
 */
#include "decode/IffTimeline.h"

#include <QPainter>
#include <charconv>
#include <cmath>

#include "decode/Interrogators.h"
#include "station/Clock.h"

namespace aerotrace {

namespace {
// Red sits in the low byte: 0x0000FF gives pure red.
QColor fromBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}  // namespace

IffTimeline::IffTimeline(const Clock& clock)
    : clock_(clock), iffImage_(kWidth, kHeight, QImage::Format_RGB32) {
    rowCode_.fill(-1);
    ResetTimeline(false);
}

void IffTimeline::ResetTimeline(bool keepRows) {
    iffImage_.fill(Qt::white);
    QPainter p(&iffImage_);
    for (int i = 0; i < 7; ++i)  // shades rows 1, 3, ... 13
        p.fillRect(0, 2 * kRowHeight * i + kRowHeight, kWidth, kRowHeight, QColor(240, 240, 240));
    if (!keepRows) rowCode_.fill(-1);
    timelineStart_ = clock_.now();
    marker_ = timelineStart_;
    startText_ = formatTimeMs(marker_);
}

// Finds the code's row or claims the first free one (-1), drawing the caption only then; gives -1
// when no row is left.
int IffTimeline::TimelineRow(int code) {
    for (int row = 0; row < kRows; ++row)
        if (rowCode_[std::size_t(row)] == code) return row;
    for (int row = 0; row < kRows; ++row) {
        if (rowCode_[std::size_t(row)] != -1) continue;
        rowCode_[std::size_t(row)] = code;
        QPainter p(&iffImage_);
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(5, kRowHeight * row, kStartX - 5, kRowHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromStdString(InterrogatorText(code)));
        return row;
    }
    return -1;
}

int IffTimeline::TimeToX(DayTime t) const {
    return int(std::lround((t - timelineStart_) * kSecondsPerDay * kPixelsPerSecond)) + kStartX;
}

// Inverse of TimeToX up to its pixel rounding; an x left of kStartX gives a time before the start.
DayTime IffTimeline::XToTime(int x) const {
    return timelineStart_ + double(x - kStartX) / kPixelsPerSecond * kOneSecond;
}

void IffTimeline::AddTimelineEvent(int code, uint32_t colour) {
    const int row = TimelineRow(code);
    if (row < 0) return;
    const int x = TimeToX(clock_.now());
    // Comes before the painter below opens: ResetTimeline paints the same image, which takes one
    // active QPainter at a time.
    if (x > kWidth) {
        ResetTimeline(true);
        return;
    }
    QPainter p(&iffImage_);
    p.setPen(fromBgr(colour));
    p.drawLine(x, kRowHeight * row, x, kRowHeight * row + kTickLength - 1);
}

void IffTimeline::iffImageMouseDown(int x) {
    marker_ = XToTime(x);
    startText_ = formatTimeMs(marker_);
}

void IffTimeline::iffImageMouseMove(int x) {
    cursorTime_ = XToTime(x);
    jetztText_ = formatTimeMs(cursorTime_);
    // A zero span has no rate, so the previous text stays.
    if (cursorTime_ == marker_) return;
    const double minutes = (cursorTime_ - marker_) * 1440.0;
    char text[32];
    // One turn per span: 5 s is 1/12 minute, giving "12.0"; a cursor earlier than the marker gives
    // a negative rate.
    const auto end = std::to_chars(text, text + sizeof text, 1.0 / minutes,
                                   std::chars_format::fixed, 1);  // "." whatever the locale
    rpmText_.assign(text, end.ptr);
}

}  // namespace aerotrace
