/*
 * Draws the frame-rate history into ImageR and fills four labels with the values of one sample.
 * makegrafik first finds the value ranges, then derives the scales that the grids, hour marks and
 * curves share, and ends by showing the newest sample. It also leaves horizontalScale behind,
 * which mouseMove needs to turn a pixel column back into a sample index. The samples belong to the
 * caller and are not kept, so each call must pass them again.
 */
#include "feeds/FrameRatePainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "station/DayTime.h"

namespace aerotrace {

namespace {

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Colours of the drawing; the comments give the stored 0x00BBGGRR values.
const QColor kRateGrid(0x80, 0xC0, 0xFF);    // $00FFC080
const QColor kOffsetGrid(0xFF, 0x80, 0x80);  // $008080FF
const QColor kGray(0x80, 0x80, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

}  // namespace

FrameRatePainter::FrameRatePainter() : ImageR(800, 200, QImage::Format_RGB32) {
    ImageR.fill(Qt::white);
}

// The step grows with the range so that the lines stay few: a range of 1500 takes 500, which gives
// lines at 0, 500, 1000 and 1500 above the bottom value.
int FrameRatePainter::rateGridStep(int d) {
    if (d < 500) return 100;
    if (d < 1000) return 250;
    if (d < 2000) return 500;
    if (d < 4000) return 1000;
    if (d < 8000) return 2000;
    if (d < 16000) return 4000;
    if (d < 32000) return 8000;
    if (d < 64000) return 16000;
    return 5000;
}

void FrameRatePainter::makegrafik(const FrameRateSample* samples, int n) {
    // Two samples are the least that give a horizontal scale, since n - 1 is a divisor below.
    if (n < 2) return;
    const int h = ImageR.height(), w = ImageR.width();
    ImageR.fill(Qt::white);
    QPainter p(&ImageR);

    int largest = 0, smallest = 1000000, offMax = 0, offMin = 5000;
    for (int i = 0; i < n; ++i) {
        largest = std::max(largest, samples[i].rate);
        smallest = std::min(smallest, samples[i].rate);
        offMax = std::max(offMax, static_cast<int>(samples[i].urefOffset));
        offMin = std::min(offMin, static_cast<int>(samples[i].urefOffset));
    }
    // The top is rounded to a step above the largest rate, so it exceeds the bottom and rateScale
    // never divides by zero. A largest rate of 950 gives 1000, and 1000 gives 2000. The bottom
    // stays below the smallest rate or at 0: 2500 gives 1000.
    rateTop = largest < 1000 ? (largest + 100) / 100 * 100 : (largest + 1000) / 1000 * 1000;
    rateBottom = smallest <= 1000 ? 0 : (smallest - 1000) / 1000 * 1000;
    // The margin of 20 on both sides keeps the span at 40 or more when all offsets are equal, so
    // offsetScale has a nonzero divisor.
    offsetTop = offMax + 20;
    offsetBottom = offMin - 20;
    const double rateScale = static_cast<double>(h) / (rateTop - rateBottom);
    const double offsetScale = static_cast<double>(h) / (offsetTop - offsetBottom);
    // True once some sample has an offset above 0, because offMax starts at 0. Otherwise the mV
    // grid and the red curve are left out.
    const bool showOffset = offsetTop > 20;

    const auto label = [&](int x, int y, const std::string& text, const QColor& colour) {
        p.setPen(colour);
        p.drawText(QRect(x, y + 1, w, h), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(text));
    };
    const int step = rateGridStep(rateTop - rateBottom);
    for (int v = rateBottom; v <= rateTop; v += step) {
        // Image rows count downwards, so the scaled value is subtracted from the height.
        const int y = h - roundEven((v - rateBottom) * rateScale);
        p.setPen(QPen(kRateGrid, 0, Qt::DotLine));
        p.drawLine(0, y, w, y);
        label(5, y, std::to_string(v), kBlue);
    }
    if (showOffset) {
        for (int v = offsetBottom; v <= offsetTop; v += 20) {
            const int y = h - roundEven((v - offsetBottom) * offsetScale);
            p.setPen(QPen(kOffsetGrid, 0, Qt::DotLine));
            p.drawLine(0, y, w, y);
            label(w - 40, y, std::to_string(v) + "mV", kRed);
        }
    }

    // The first sample falls on column 0 and the last on column w - 1, which is 799 here.
    horizontalScale = static_cast<double>(w - 1) / (n - 1);
    const auto xOf = [&](int i) { return roundEven(i * horizontalScale); };

    p.setPen(QPen(kGray, 0, Qt::SolidLine));
    for (int i = 1; i < n; ++i)
        if (civilTime(samples[i - 1].time).hour < civilTime(samples[i].time).hour)
            p.drawLine(xOf(i), 0, xOf(i), h);

    const auto polyline = [&](int from, const QColor& colour, auto yOf) {
        p.setPen(QPen(colour, 0, Qt::SolidLine));
        QPoint previous;
        for (int i = from; i < n; ++i) {
            const QPoint pt(xOf(i), yOf(i));
            if (i > from) p.drawLine(previous, pt);
            previous = pt;
        }
    };
    // Each point averages a sample with the two before it, so the curve starts at index 2. Its
    // scale is fixed: a mean of 250 lies at half height, and 500 or more is held at row 1 so that
    // the line stays visible.
    polyline(2, kGreen, [&](int i) {
        const double m =
            (samples[i - 2].perAircraft + samples[i - 1].perAircraft + samples[i].perAircraft) /
            3.0;
        const int y = h - roundEven(h * m / 500);
        return y <= 0 ? 1 : y;
    });
    polyline(0, kBlue,
             [&](int i) { return h - roundEven((samples[i].rate - rateBottom) * rateScale); });
    if (showOffset)
        polyline(0, kRed, [&](int i) {
            return h - roundEven((samples[i].urefOffset - offsetBottom) * offsetScale);
        });
    p.end();
    showValues(samples, n, n - 1);
}

void FrameRatePainter::showValues(const FrameRateSample* samples, int count, int i) {
    if (i < 0 || i >= count) return;
    const FrameRateSample& s = samples[i];
    label1 = formatTime(s.time);
    label2 = std::to_string(s.rate) + " fpm";
    if (s.urefOffset != 0) label3 = std::to_string(s.urefOffset) + " mV";
    if (i < 2) {
        // The first two samples have no full window of three, so there is no mean to show.
        label4.clear();
    } else {
        const double sum = static_cast<double>(samples[i - 2].perAircraft) +
                           samples[i - 1].perAircraft + s.perAircraft;
        label4 = std::to_string(roundEven(sum / 3)) + " fpma";
    }
}

void FrameRatePainter::mouseMove(const FrameRateSample* samples, int count, int x) {
    // A zero scale means that nothing has been drawn yet, and the division below needs a nonzero
    // value.
    if (horizontalScale == 0) return;
    const int i = roundEven(x / horizontalScale);
    // A negative x can give a negative index, which showValues rejects.
    if (i <= 1000 && i < count) showValues(samples, count, i);
}

}  // namespace aerotrace
