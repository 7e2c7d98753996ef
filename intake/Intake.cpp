#include "intake/Intake.h"

#include "station/Station.h"

namespace aerotrace {

Intake::Intake(Station& station) : station_(station) {}

void Intake::Buffer2Frames(TrxString& rx, bool) { rx.text.clear(); }
void Intake::BinBuffer2Frames(TrxString& rx, bool) { rx.text.clear(); }

void Intake::getnextframe(const RawFrame& frame) {
    FrameRing& ring = station_.ring;
    ring.ringWrite = (ring.ringWrite + 1) % FrameRing::kSize;
    ring.frames[ring.ringWrite] = frame;
}

}  // namespace aerotrace
