#pragma once
// The five graphs of the decoder status window, drawn from the heartbeat ring: comparator
// threshold and mean signal level, frame-header errors, frame-data errors, received frames,
// sent and lost frames. Sample k (oldest first) is drawn at x = 2k.
#include <QImage>
#include <cstdint>
#include <string>

#include "feeds/HeartbeatRing.h"

namespace aerotrace {

class HeartbeatPainter {
  public:
    HeartbeatPainter();

    void draw(const HeartbeatRing& ring);

    // The level scale of UImage: 1 from 1024 up, else 200 - (v - 614) div 3 (below 614 the
    // level lies below the image).
    static int levelY(int v);
    // The bar and line scale of the 100-pixel graphs: 99 - R(v / scale * 98).
    static int graphY(int v, int scale);

    QImage UImage;   // 512 x 200 "Comparator-threshould and mean signal level"
    QImage HImage;   // 512 x 100 "frame-header errors"
    QImage DImage;   // 512 x 100 "frame-data errors"
    QImage FImage2;  // 512 x 100 "send and lost frames"
    QImage FImage;   // 512 x 100 "received frames"

    // Graph scales, recomputed by every drawing.
    uint16_t headerErrorScale = 1000;
    uint16_t dataErrorScale = 10;
    uint16_t frameScale = 10;
    uint16_t sentFrameScale = 10;

    // Captions: `HScaleLabel`, `DScaleLabel`, `FScaleLabel`, and the newest sample's values
    // in `Label8` .. `Label12`.
    std::string hScaleLabel, dScaleLabel, fScaleLabel;
    std::string label8, label9, label10, label11, label12;

  private:
    // The level line of uref is drawn before the pens are set, in the colour the last
    // sample of the previous drawing left.
    bool penRed_ = false;
};

}  // namespace aerotrace
