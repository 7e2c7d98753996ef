#include "map/ScenePainter.h"

#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace aerotrace {

uint32_t altitudeColour(int32_t feet) {
    if (feet < 0) return 0x0000FF;
    if (feet < 20000) {
        const uint32_t g = uint32_t(std::llrint(feet / 20000.0 * 255));
        return (255 - g) | (g << 8);
    }
    if (feet <= 40000) {
        const uint32_t b = uint32_t(std::llrint((feet - 20000) / 20000.0 * 255));
        return ((255 - b) << 8) | (b << 16);
    }
    return 0xFF0000;
}

ScenePainter::ScenePainter(QPainter& painter, int centreX, int centreY, int k)
    : painter_(painter), centreX_(centreX), centreY_(centreY), k_(k) {
    QFont font = painter_.font();
    // Eight points at the screen's 96 dots per inch; crisp glyphs keep labels legible on
    // any background and the picture the same from run to run.
    font.setPixelSize(11 * k_);
    font.setStyleStrategy(QFont::NoAntialias);
    painter_.setFont(font);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    ascent_ = QFontMetrics(font).ascent();
    run_.reserve(4096);
    setPen(0);
}

void ScenePainter::setPen(uint32_t bgr, Qt::PenStyle style) {
    penBgr_ = bgr;
    penStyle_ = style;
    QPen pen(bgrColour(bgr), k_ > 1 ? k_ : 0, style);
    painter_.setPen(pen);
}

void ScenePainter::text(int x, int y, std::string_view s) {
    if (s.empty()) return;
    const QPen keep = painter_.pen();
    painter_.setPen(textColour_);
    painter_.drawText(x, y + ascent_, QString::fromLatin1(s.data(), qsizetype(s.size())));
    painter_.setPen(keep);
}

void ScenePainter::textOpaque(int x, int y, std::string_view s, uint32_t background) {
    if (s.empty()) return;
    const QString t = QString::fromLatin1(s.data(), qsizetype(s.size()));
    const QFontMetrics metrics(painter_.font());
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(t), metrics.height()),
                      bgrColour(background));
    text(x, y, s);
}

void ScenePainter::circle(QPoint c, int r) {
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(c, r, r);
}

void ScenePainter::filledCircle(QPoint c, int r, uint32_t fill) {
    painter_.setBrush(bgrColour(fill));
    painter_.drawEllipse(c, r, r);
    painter_.setBrush(Qt::NoBrush);
}

void ScenePainter::flushRun() {
    if (run_.size() >= 2) painter_.drawPolyline(run_.data(), int(run_.size()));
    run_.clear();
}

void ScenePainter::runPoint(const MapPoint& p) {
    // A break marker only lifts the pen: a line to 0/0 would be no part of the geography.
    if (!p.visible || p.isBreak()) {
        flushRun();
        return;
    }
    run_.push_back(at(p));
}

void ScenePainter::polyline(std::span<const MapPoint> points) {
    flushRun();
    for (const MapPoint& p : points) runPoint(p);
    flushRun();
}

void ScenePainter::polylineByAltitude(std::span<const MapPoint> points) {
    flushRun();
    for (const MapPoint& p : points) {
        if (!p.visible || p.isBreak()) {
            flushRun();
            continue;
        }
        const uint32_t colour = altitudeColour(p.altitude());
        if (colour != penBgr_) {
            // The segment ending here takes the new colour: the run so far ends at the
            // previous point, and the new one starts there.
            const bool joined = !run_.empty();
            const QPoint last = joined ? run_.back() : QPoint();
            flushRun();
            setPen(colour, penStyle_);
            if (joined) run_.push_back(last);
        }
        run_.push_back(at(p));
    }
    flushRun();
}

}  // namespace aerotrace
