/*
 * Draws the scene's text, circles and lines along one of two paths. With a 32-bit target image and
 * a factor k of 1, text and solid lines are written straight into the image memory; everything
 * else goes through the QPainter. setPen only notes colour and style, and applyPen passes them on
 * before the QPainter draws, so code here that changes the QPainter's pen must clear penApplied_.
 * Points given to runPoint gather in run_, which the polyline methods flush before they start.
 */
#include "map/ScenePainter.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "map/SceneGlyphs.h"

namespace aerotrace {

namespace {
// Two straight blends in 0x00BBGGRR, red to green and then green to blue. At 10,000 ft the green
// share is 127.5, rounded to 128, which leaves 127 for red: 0x00807F. Below 0 the colour stays
// red, above 40,000 ft blue.
uint32_t computeAltitudeColour(int32_t feet) {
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
}  // namespace

uint32_t altitudeColour(int32_t feet) {
    // Every point of every track asks for its colour at each redraw: a table of the colours
    // from the ground to 40,000 ft.
    static const std::vector<uint32_t> table = [] {
        // One entry per foot with both ends included, hence 40,001.
        std::vector<uint32_t> colours(40001);
        for (int32_t a = 0; a <= 40000; ++a) colours[std::size_t(a)] = computeAltitudeColour(a);
        return colours;
    }();
    // As unsigned, a negative altitude becomes a huge number, so this one test sends both ends of
    // the range to the computation.
    if (unsigned(feet) <= 40000u) return table[std::size_t(feet)];
    return computeAltitudeColour(feet);
}

namespace {
// Swaps the red and blue bytes and sets full alpha, as the image's pixels want it: 0x0000FF
// becomes 0xFFFF0000.
uint32_t argbOf(uint32_t bgr) {
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}
}  // namespace

ScenePainter::ScenePainter(QPainter& painter, int centreX, int centreY, int k, QImage* target)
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
    // Lines go straight into the pixels only where the painter would draw them alike: thin,
    // untransformed, on 32-bit pixels.
    if (target && k_ == 1 && !target->isNull() &&
        (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
         target->format() == QImage::Format_ARGB32_Premultiplied)) {
        // A raw pointer into the image: the target has to outlive this object and keep its pixel
        // memory while it is in use.
        pixels_ = reinterpret_cast<uint32_t*>(target->bits());
        // Counted in pixels, because it is added to a pointer to 32-bit values.
        stride_ = int(target->bytesPerLine() / 4);
        width_ = target->width();
        height_ = target->height();
        glyphs_ = &SceneGlyphs::of(font);
    }
    setPen(0);
}

// Cheap enough to call for each point: the QPen is built only if the QPainter comes to draw with
// it.
void ScenePainter::setPen(uint32_t bgr, Qt::PenStyle style) {
    penBgr_ = bgr;
    penArgb_ = argbOf(bgr);
    penStyle_ = style;
    penApplied_ = false;
}

void ScenePainter::applyPen() {
    if (penApplied_) return;
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transformation; higher resolutions
    // widen the line with k.
    painter_.setPen(QPen(bgrColour(penBgr_), k_ > 1 ? k_ : 0, penStyle_));
    penApplied_ = true;
}

void ScenePainter::text(int x, int y, std::string_view s) {
    if (s.empty()) return;
    if (glyphs_) {
        const SceneGlyphs::Offset* offsets = glyphs_->offsets();
        for (char c : s) {
            const SceneGlyphs::Glyph& g = glyphs_->glyph(static_cast<unsigned char>(c));
            for (uint32_t i = g.first; i < g.first + g.count; ++i) {
                const int px = x + offsets[i].dx, py = y + offsets[i].dy;
                // The unsigned comparison catches negative coordinates as well as those past the
                // edge, so text is clipped pixel by pixel.
                if (unsigned(px) < unsigned(width_) && unsigned(py) < unsigned(height_))
                    pixels_[std::ptrdiff_t(py) * stride_ + px] = textArgb_;
            }
            x += g.advance;
        }
        return;
    }
    painter_.setPen(textColour_);
    // The text colour has replaced the line pen in the QPainter, so the next line or circle must
    // set its own again.
    penApplied_ = false;
    // drawText wants the baseline, callers give the top; the ascent is the difference.
    painter_.drawText(x, y + ascent_, QString::fromLatin1(s.data(), qsizetype(s.size())));
}

void ScenePainter::textOpaque(int x, int y, std::string_view s, uint32_t background) {
    if (s.empty()) return;
    const QString t = QString::fromLatin1(s.data(), qsizetype(s.size()));
    const QFontMetrics metrics(painter_.font());
    // The width comes from the same masks that text() draws with, so the background ends where the
    // text does.
    const int width = glyphs_ ? glyphs_->width(s) : metrics.horizontalAdvance(t);
    painter_.fillRect(QRect(x, y, width, metrics.height()), bgrColour(background));
    text(x, y, s);
}

void ScenePainter::circle(QPoint c, int r) {
    applyPen();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(c, r, r);
}

void ScenePainter::filledCircle(QPoint c, int r, uint32_t fill) {
    applyPen();
    painter_.setBrush(bgrColour(fill));
    painter_.drawEllipse(c, r, r);
    // Outlines drawn later rely on there being no brush.
    painter_.setBrush(Qt::NoBrush);
}

void ScenePainter::line(QPoint a, QPoint b) {
    if (direct()) {
        directSegment(a, b);
        return;
    }
    applyPen();
    painter_.drawLine(a, b);
}

void ScenePainter::directSegment(QPoint a, QPoint b) {
    int x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    const int maxX = width_ - 1, maxY = height_ - 1;
    // Unsigned comparison again: a negative coordinate counts as too large. Segments wholly inside
    // skip the clipping.
    const bool inside = unsigned(x0) <= unsigned(maxX) && unsigned(y0) <= unsigned(maxY) &&
                        unsigned(x1) <= unsigned(maxX) && unsigned(y1) <= unsigned(maxY);
    if (!inside) {
        // Both ends beyond one edge: nothing to draw.
        if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > maxX && x1 > maxX) ||
            (y0 > maxY && y1 > maxY))
            return;
        // Liang-Barsky: the part of the segment within the picture.
        const double dx = double(x1) - x0, dy = double(y1) - y0;
        // t runs from 0 at the first end to 1 at the second, and each edge narrows the range. In a
        // picture 100 wide, a segment from (-10, 5) to (10, 5) has dx = 20; the left edge gives t
        // = -10 / -20 = 0.5, so it starts at x = -10 + 0.5 * 20 = 0, and the right edge gives
        // 5.45, which leaves t1 at 1.
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(x0), double(maxX - x0), double(y0), double(maxY - y0)};
        for (int i = 0; i < 4; ++i) {
            // Parallel to this edge: either wholly outside it, or not limited by it. This also
            // avoids dividing by zero.
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) return;
        }
        const int cx0 = int(std::lround(x0 + t0 * dx)), cy0 = int(std::lround(y0 + t0 * dy));
        const int cx1 = int(std::lround(x0 + t1 * dx)), cy1 = int(std::lround(y0 + t1 * dy));
        // The loop below writes to memory without bounds checks, so rounding must not leave an end
        // outside the picture.
        x0 = std::clamp(cx0, 0, maxX);
        y0 = std::clamp(cy0, 0, maxY);
        x1 = std::clamp(cx1, 0, maxX);
        y1 = std::clamp(cy1, 0, maxY);
    }
    // Bresenham, both end pixels included.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? stride_ : -stride_;
    const int stepY = y0 < y1 ? 1 : -1;
    uint32_t* pixel = pixels_ + std::ptrdiff_t(y0) * stride_ + x0;
    // dy is held negative, so err is the balance of both directions. From (0, 0) to (3, 1) it
    // starts at 3 - 1 = 2, and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    int err = dx + dy;
    for (int x = x0, y = y0;;) {
        *pixel = penArgb_;
        // Tested after the write, so a segment of zero length still sets its one pixel.
        if (x == x1 && y == y1) break;
        // Taken once for both tests: the x step changes err, and the y test must see the value
        // from before it.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
            pixel += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
            pixel += sy;
        }
    }
}

void ScenePainter::flushRun() {
    // A single point makes no line and is dropped.
    if (run_.size() >= 2) {
        applyPen();
        painter_.drawPolyline(run_.data(), int(run_.size()));
    }
    run_.clear();
}

void ScenePainter::runPoint(const MapPoint& p) {
    // A break marker only lifts the pen: a line to 0/0 would be no part of the geography.
    if (!p.visible || p.isBreak()) {
        flushRun();
        return;
    }
    const QPoint q = at(p);
    if (direct()) {
        if (!run_.empty()) {
            if (q == run_.back()) return;
            directSegment(run_.back(), q);
            // On the direct path the segment is already drawn, so run_ holds just the point where
            // the next one begins.
            run_.back() = q;
        } else {
            run_.push_back(q);
        }
        return;
    }
    run_.push_back(q);
}

void ScenePainter::polyline(std::span<const MapPoint> points) {
    // Ends any run left by runPoint, which would otherwise join up with these points.
    flushRun();
    if (direct()) {
        // Pen down: `last` is where the line stands.
        bool down = false;
        QPoint last;
        for (const MapPoint& p : points) {
            if (!p.visible || p.isBreak()) {
                down = false;
                continue;
            }
            const QPoint q = at(p);
            // Neighbours that fall on the same pixel are skipped; the pixel is already covered by
            // the line that reaches it.
            if (down && q != last) directSegment(last, q);
            last = q;
            down = true;
        }
        return;
    }
    for (const MapPoint& p : points) runPoint(p);
    flushRun();
}

void ScenePainter::polylineByAltitude(std::span<const MapPoint> points) {
    flushRun();
    if (direct()) {
        bool down = false;
        QPoint last;
        int32_t lastAltitude = INT32_MIN;
        for (const MapPoint& p : points) {
            if (!p.visible || p.isBreak()) {
                down = false;
                continue;
            }
            if (p.altitude() != lastAltitude) {
                lastAltitude = p.altitude();
                const uint32_t colour = altitudeColour(lastAltitude);
                // Many altitudes share a colour, and the pen is set only when the colour really
                // changes.
                if (colour != penBgr_) setPen(colour);
            }
            const QPoint q = at(p);
            if (down && q != last) directSegment(last, q);
            last = q;
            down = true;
        }
        return;
    }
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
            // Kept before the flush empties the run. For points A and B at 1000 ft and C at 5000
            // ft, the run A to B goes out in the old colour, then B is put back as the start and B
            // to C takes C's colour.
            const QPoint last = joined ? run_.back() : QPoint();
            flushRun();
            // Passes the current style on, since the default would turn a dotted track solid.
            setPen(colour, penStyle_);
            if (joined) run_.push_back(last);
        }
        run_.push_back(at(p));
    }
    flushRun();
}

}  // namespace aerotrace
