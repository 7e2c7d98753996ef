#include "decode/FrameDecoder.h"

#include "station/Station.h"

namespace aerotrace {

FrameDecoder::FrameDecoder(Station& station) : station_(station) {}

void FrameDecoder::Decode() {
    while (station_.ring.take(ctx_.frame)) {
    }
}

void FrameDecoder::ShowDecodedLine(std::string_view text) {
    if (station_.options.decodedListVisible) station_.memo2.add(text);
}

void FrameDecoder::Airplot() {}

}  // namespace aerotrace
