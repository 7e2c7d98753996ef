#include "map/AircraftIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace aerotrace {

namespace {

// Outlines in a square of -1 .. 1, nose up (towards -y); right half only, mirrored below.
using Half = std::initializer_list<QPointF>;

// Four-engined wide body: long swept wings with engine pods, wide tail.
const Half kHeavy = {{0, -1},      {0.09, -0.9}, {0.1, -0.25}, {0.55, 0.05}, {0.58, -0.02},
                     {0.62, 0.09}, {0.95, 0.25}, {0.95, 0.32}, {0.1, 0.12},  {0.08, 0.68},
                     {0.36, 0.86}, {0.36, 0.93}, {0.04, 0.88}, {0, 0.97}};
// Twin jet.
const Half kNormal = {{0, -1},      {0.13, -0.8}, {0.13, -0.2}, {0.9, 0.2},
                      {0.9, 0.3},   {0.11, 0.12}, {0.09, 0.65}, {0.38, 0.85},
                      {0.38, 0.93}, {0.03, 0.87}, {0, 0.95}};
// Propeller aircraft: straight wings, short nose.
const Half kSlow = {{0, -1},       {0.12, -0.7},  {0.13, -0.35}, {0.95, -0.33},
                    {0.95, -0.15}, {0.13, -0.12}, {0.08, 0.55},  {0.4, 0.62},
                    {0.4, 0.75},   {0.03, 0.78},  {0, 0.82}};
// Fast jet: delta wing.
const Half kFast = {{0, -1},    {0.08, -0.75}, {0.1, -0.3}, {0.75, 0.55}, {0.75, 0.68},
                    {0.1, 0.6}, {0.3, 0.85},   {0.3, 0.95}, {0, 0.88}};

QPainterPath outline(const Half& half) {
    QPainterPath path;
    std::vector<QPointF> points(half);
    // The nose reaches farthest from the centre, so the heading reads at a glance.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double r = std::hypot(points[i].x(), points[i].y());
        if (r > 0.85) points[i] *= 0.85 / r;
    }
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    for (std::size_t i = points.size(); i-- > 0;) path.lineTo(-points[i].x(), points[i].y());
    path.closeSubpath();
    return path;
}

AircraftIconSet makeSet(const Half& half, int size, int corner, int labelOffset) {
    AircraftIconSet set{size, corner, labelOffset, {}};
    const QPainterPath path = outline(half);
    for (int i = 0; i < 36; ++i) {
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol's centre is at (corner, corner) of the picture: the aircraft's position.
        painter.translate(corner, corner);
        painter.rotate(i * 10.0);
        const double half = (size - 2) / 2.0;
        painter.scale(half, half);
        QPen pen(QColor(255, 255, 255), 1.5 / half);
        painter.setPen(pen);
        painter.setBrush(QColor(0x20, 0x30, 0x60));
        painter.drawPath(path);
        set.pictures[std::size_t(i)] = picture;
    }
    return set;
}

}  // namespace

const AircraftIconSet* aircraftIconSet(int symbolClass) {
    static const std::array<AircraftIconSet, 4> sets = {
        makeSet(kHeavy, 34, 16, 15),
        makeSet(kNormal, 25, 12, 10),
        makeSet(kSlow, 22, 12, 8),
        makeSet(kFast, 26, 12, 8),
    };
    if (symbolClass < 0 || symbolClass > 3) return nullptr;
    return &sets[std::size_t(symbolClass)];
}

int aircraftIconIndex(double headingRadians) {
    const double degrees = std::nearbyint(headingRadians * 180 / std::numbers::pi);
    const long long index = std::llrint((degrees + 360 - 5) / 10);
    return int(((index % 36) + 36) % 36);
}

}  // namespace aerotrace
