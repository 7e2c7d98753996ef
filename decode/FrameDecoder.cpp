#include "decode/FrameDecoder.h"

#include "station/Station.h"

namespace aerotrace {

FrameDecoder::FrameDecoder(Station& station) : station_(station) {}

void FrameDecoder::Decode() {
    while (station_.ring.take(ctx_.frame)) {
    }
}

}  // namespace aerotrace
