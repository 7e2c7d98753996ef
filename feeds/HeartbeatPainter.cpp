/*
 * Turns the 256 samples of the heartbeat ring into five images and their captions. Each draw
 * clears the images and walks the ring twice, oldest sample first: the first pass draws the
 * threshold and collects the maxima, the second draws the rest with the finished scales. Nothing
 * is kept between draws for the graphs except penRed_.
 */
#include "feeds/HeartbeatPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace aerotrace {

namespace {

// Two columns for each of the 256 ring samples.
constexpr int kWidth = 512;

int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Vertical bar of column x from the bottom edge up to, not including, row top.
void bar(QImage& image, int x, int top, const QColor& colour) {
    // A top above the image is cut to row 0, so no pixel outside it is written.
    const int from = std::max(top + 1, 0);
    for (int y = from; y < image.height(); ++y) image.setPixelColor(x, y, colour);
}

}  // namespace

HeartbeatPainter::HeartbeatPainter()
    : UImage(kWidth, 200, QImage::Format_RGB32),
      HImage(kWidth, 100, QImage::Format_RGB32),
      DImage(kWidth, 100, QImage::Format_RGB32),
      FImage2(kWidth, 100, QImage::Format_RGB32),
      FImage(kWidth, 100, QImage::Format_RGB32) {
    for (QImage* image : {&UImage, &HImage, &DImage, &FImage2, &FImage}) image->fill(Qt::white);
}

// For example, 817 gives 200 - 203 / 3 = 200 - 67 = 133.
int HeartbeatPainter::levelY(int v) {
    if (v >= 1024) return 1;
    return 200 - (v - 614) / 3;  // truncates towards zero
}

// Zero lies on the bottom row 99 and a value equal to the scale on row 1; 50 at scale 100 gives 99
// - 49 = 50. The scale must not be zero.
int HeartbeatPainter::graphY(int v, int scale) {
    return 99 - roundEven(static_cast<double>(v) / scale * 98);
}

void HeartbeatPainter::draw(const HeartbeatRing& ring) {
    for (QImage* image : {&UImage, &HImage, &DImage, &FImage2, &FImage}) image->fill(Qt::white);
    // These are floors for the maxima. nextScaleStep still raises them, so quiet data is drawn at
    // scales 2000, 20, 20 and 20.
    headerErrorScale = 1000;
    dataErrorScale = 10;
    frameScale = 10;
    sentFrameScale = 10;

    QPainter u(&UImage), h(&HImage), f2(&FImage2);
    const QColor red(255, 0, 0), black(0, 0, 0);

    // First pass: the comparator threshold, and the largest values for the scales.
    u.setPen(penRed_ ? red : black);
    QPoint previous;
    for (int k = 0; k < HeartbeatRing::kSize; ++k) {
        const HeartbeatSample& s = ring.sampleAt(k);
        const QPoint p(2 * k, levelY(s.uref));
        if (k > 0) u.drawLine(previous, p);
        previous = p;
        headerErrorScale = std::max(headerErrorScale, s.headerErrors);
        dataErrorScale = std::max(dataErrorScale, s.dataErrors);
        frameScale = std::max(frameScale, s.receivedFrames);
        sentFrameScale = std::max(sentFrameScale, s.sentFrames);
    }
    // Raised only after the whole ring has been seen, because all points of a graph must share one
    // scale.
    headerErrorScale = nextScaleStep(headerErrorScale);
    dataErrorScale = nextScaleStep(dataErrorScale);
    frameScale = nextScaleStep(frameScale);
    sentFrameScale = nextScaleStep(sentFrameScale);
    hScaleLabel = std::to_string(headerErrorScale);
    dScaleLabel = std::to_string(dataErrorScale);
    fScaleLabel = std::to_string(frameScale);

    // Second pass: bars, the signal level, header errors, sent and lost frames.
    QPoint prevU, prevH, prevF2;
    for (int k = 0; k < HeartbeatRing::kSize; ++k) {
        const HeartbeatSample& s = ring.sampleAt(k);
        // The sample's own mark colours its bars and the line segments that end at it.
        penRed_ = s.marked != 0;
        const QColor& pen = penRed_ ? red : black;
        u.setPen(pen);
        h.setPen(pen);
        f2.setPen(pen);
        const int x = 2 * k;
        const int dataTop = graphY(s.dataErrors, dataErrorScale);
        bar(DImage, x, dataTop, pen);
        // The bar is two pixels wide, which fills the gap to the next sample at x + 2.
        bar(DImage, x + 1, dataTop, pen);
        const int frameTop = graphY(s.receivedFrames, frameScale);
        bar(FImage, x, frameTop, pen);
        bar(FImage, x + 1, frameTop, pen);

        const QPoint pu(x, levelY(s.usignal));
        const QPoint ph(x, graphY(s.headerErrors, headerErrorScale));
        const QPoint pf(x, graphY(s.sentFrames, sentFrameScale));
        // The oldest sample has no predecessor, so it only sets the start points.
        if (k > 0) {
            u.drawLine(prevU, pu);
            h.drawLine(prevH, ph);
            f2.drawLine(prevF2, pf);
        }
        prevU = pu;
        prevH = ph;
        prevF2 = pf;
        const int lostY = graphY(s.lostFrames, sentFrameScale);
        // Lost frames do not enter the maximum behind sentFrameScale, so a large count can give a
        // row above the image; such a point is left out.
        if (lostY >= 0 && lostY < FImage2.height()) FImage2.setPixelColor(x, lostY, red);
    }
    const HeartbeatSample& last = ring.newest();
    label8 = std::to_string(last.headerErrors);
    label9 = std::to_string(last.dataErrors);
    label10 = std::to_string(last.receivedFrames);
    label11 = std::to_string(last.sentFrames) + " send";
    label12 = std::to_string(last.lostFrames) + " lost";
}

}  // namespace aerotrace
