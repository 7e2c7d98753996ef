#pragma once
// The sky plot of the "GPS Data" window: the satellites of the fix by azimuth (north up) and
// elevation (the horizon at the outer circle, the zenith at the centre), each marked with
// its number and, while it is tracked, its signal-to-noise ratio.
#include <QImage>
#include <cstdint>

#include "gps/GpsFix.h"

namespace aerotrace {

class SkyPlot {
  public:
    static constexpr int kSize = 380;           // pixels, square
    static constexpr int kPixelsPerDegree = 2;  // of elevation below the zenith
    static constexpr int kCircleStep = 45;      // 22.5 degrees of elevation
    static constexpr int kSatelliteRadius = 5;

    SkyPlot();

    // Draws the plot of the fix's satellite table anew.
    void draw(const GpsFix& fix);

    // Where a satellite is drawn, relative to the picture.
    struct Point {
        int x, y;
    };
    static Point position(const GpsSatellite& s);
    // 0x00BBGGRR: green for a strong signal, red for a weak one (or none).
    static uint32_t signalColour(int32_t snr);

    QImage GpsImage;
};

}  // namespace aerotrace
