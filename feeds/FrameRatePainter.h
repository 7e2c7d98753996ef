#pragma once
// The frame-rate history drawing of the "Framerate" window: frames per minute (blue), the
// comparator offset in force (red) and frames per aircraft (green), with grids and hour marks.
#include <QImage>
#include <string>

#include "intake/MainCycle.h"

namespace aerotrace {

class FrameRatePainter {
  public:
    FrameRatePainter();

    // `makegrafik` for the samples 0 .. count - 1; with fewer than two samples the picture
    // stays as it is.
    void makegrafik(const FrameRateSample* samples, int count);
    // The values of sample i in the four labels.
    void showValues(const FrameRateSample* samples, int count, int i);
    // The mouse over the picture at x: the values of the sample under it.
    void mouseMove(const FrameRateSample* samples, int count, int x);

    // The step of the rate grid for a range d.
    static int rateGridStep(int d);

    QImage ImageR;               // 800 x 200
    double horizontalScale = 0;  // pixels per sample; 0 until the first drawing
    // Ranges of the last drawing.
    int rateTop = 0, rateBottom = 0, offsetTop = 0, offsetBottom = 0;
    std::string label1, label2, label3, label4;  // time, " fpm", " mV", " fpma"
};

}  // namespace aerotrace
