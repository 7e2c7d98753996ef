/*
 * Paints a satellite table into an image the object keeps between calls. Each draw wipes the
 * image, lays down the axes and elevation circles, then takes the satellites in table order, so
 * later marks cover earlier ones. Angles become pixels and signal ratios a packed colour, which is
 * unpacked again for Qt.
 */
#include "gps/SkyPlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace aerotrace {

namespace {

// Rounded to the nearest whole number, halves to the even one; kept far inside the range of
// an int whatever a receiver sent.
int rounded(double v) {
    return static_cast<int>(std::nearbyint(std::clamp(v, -1.0e6, 1.0e6)));
}

QColor colourOf(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                  static_cast<int>(bgr >> 16 & 0xFF));
}

// Text with its top left corner at (x, y).
void textAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

}  // namespace

SkyPlot::SkyPlot() : GpsImage(kSize, kSize, QImage::Format_RGB32) {
    GpsImage.fill(Qt::white);
}

// Azimuth 90 and elevation 45 give a distance of 90 pixels, hence (280, 190). The cosine is
// subtracted because y grows downwards in the image.
SkyPlot::Point SkyPlot::position(const GpsSatellite& s) {
    const int c = kSize / 2;
    const double azimuth = s.azimuth * std::numbers::pi / 180.0;
    const double fromZenith = (90.0 - s.elevation) * kPixelsPerDegree;
    return {c + rounded(std::sin(azimuth) * fromZenith),
            c - rounded(std::cos(azimuth) * fromZenith)};
}

// A ratio of 0 gives 0x0000FF and 100 gives 0x00FF00; negative ratios clamp to 0 and so come out
// red.
uint32_t SkyPlot::signalColour(int32_t snr) {
    // Ratios outside 0 to 100 would reach into the other colour bytes.
    const double r = std::clamp(snr, 0, 100);
    return static_cast<uint32_t>(rounded(r / 100 * 65280)) |
           static_cast<uint32_t>(rounded((100 - r) / 100 * 255));
}

void SkyPlot::draw(const GpsFix& fix) {
    const int cx = GpsImage.width() / 2, cy = GpsImage.height() / 2;
    GpsImage.fill(Qt::white);
    QPainter p(&GpsImage);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawLine(0, cy, GpsImage.width(), cy);
    p.drawLine(cx, 0, cx, GpsImage.height());
    // Radii 45, 90, 135 and 180: the last is elevation 0, 10 pixels inside the edge.
    for (int r = kCircleStep; r <= 4 * kCircleStep; r += kCircleStep)
        p.drawEllipse(QPoint(cx, cy), r, r);
    textAt(p, cx + 10, 15, QStringLiteral("N"));
    textAt(p, cx + 10, 2 * cy - 25, QStringLiteral("S"));
    textAt(p, 15, cy - 15, QStringLiteral("W"));
    textAt(p, 2 * cx - 20, cy - 15, QStringLiteral("E"));

    for (const GpsSatellite& s : fix.satellites) {
        // A number field that did not convert is -1, so there is nothing to label.
        if (s.number < 0) continue;
        const Point at = position(s);
        const QColor colour = colourOf(signalColour(s.snr));
        const bool tracked = s.snr >= 0;
        p.setPen(colour);
        // An untracked satellite stays a hollow red ring without a percentage.
        p.setBrush(tracked ? QBrush(colour) : QBrush(Qt::NoBrush));
        p.drawEllipse(QPoint(at.x, at.y), kSatelliteRadius, kSatelliteRadius);
        p.setPen(Qt::black);
        textAt(p, at.x + 10, at.y, QString::number(s.number));
        if (tracked) textAt(p, at.x + 10, at.y + 10, QString::number(s.snr) + QStringLiteral("%"));
    }
}

}  // namespace aerotrace
