#pragma once
// Drawing helpers of the scene: colours from 0x00BBGGRR values, the altitude colour, text
// placed by its top-left corner, and polylines of map points drawn in batches.
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "station/MapPoint.h"

namespace aerotrace {

inline QColor bgrColour(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Red at the ground, green at 20,000 ft, blue at 40,000 ft and above; 0x00BBGGRR.
uint32_t altitudeColour(int32_t feet);

// The scene's painter: pen and text colours, the surface centre, and the text font. Thin solid
// lines are written straight into the picture's pixels: a track or an outline is mostly
// segments of a pixel or two, for which the general painter costs far more than the pixels.
class ScenePainter {
  public:
    // centreX, centreY: W div 2 and H div 2 of the surface. k: the resolution factor.
    // target: the picture the painter paints on, for the direct line writer.
    ScenePainter(QPainter& painter, int centreX, int centreY, int k, QImage* target = nullptr);

    QPainter& painter() { return painter_; }
    int k() const { return k_; }
    int fontSize() const { return 8 * k_; }
    QPoint at(const MapPoint& p) const { return {centreX_ + p.x, centreY_ + p.y}; }

    void setPen(uint32_t bgr, Qt::PenStyle style = Qt::SolidLine);
    uint32_t penColour() const { return penBgr_; }
    void setTextColour(uint32_t bgr) {
        textColour_ = bgrColour(bgr);
        textArgb_ = 0xFF000000u | textColour_.rgb();
    }
    // Text with its top-left corner at (x, y); opaque draws it over `background`.
    void text(int x, int y, std::string_view s);
    void textOpaque(int x, int y, std::string_view s, uint32_t background);
    // Outline circle (no fill) of radius r about (x, y); filled with `fill` when given.
    void circle(QPoint c, int r);
    void filledCircle(QPoint c, int r, uint32_t fill);
    void line(QPoint a, QPoint b);

    // A point list as a polyline: an invisible point or a break marker lifts the pen; the
    // runs between go out as one call each.
    void polyline(std::span<const MapPoint> points);
    // The same, the pen taking before each point the altitude colour of its payload: each
    // segment has the colour of the altitude at its end. Leaves the pen in the last colour.
    void polylineByAltitude(std::span<const MapPoint> points);
    // Adds one point to the current run (used for polygons built from scattered entries).
    void runPoint(const MapPoint& p);
    void flushRun();

  private:
    // The painter's pen follows setPen only when the painter draws.
    void applyPen();
    bool direct() const { return pixels_ && penStyle_ == Qt::SolidLine; }
    // A segment clipped to the picture, both end pixels drawn, in penArgb_.
    void directSegment(QPoint a, QPoint b);

    QPainter& painter_;
    int centreX_, centreY_, k_;
    uint32_t penBgr_ = 0;
    uint32_t penArgb_ = 0xFF000000;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    bool penApplied_ = false;
    QColor textColour_;
    uint32_t textArgb_ = 0xFF000000;
    int ascent_;
    const class SceneGlyphs* glyphs_ = nullptr;  // the font's masks, for direct text
    std::vector<QPoint> run_;

    uint32_t* pixels_ = nullptr;  // the picture's first row, when lines may be written directly
    int stride_ = 0;              // pixels per row
    int width_ = 0, height_ = 0;
};

}  // namespace aerotrace
