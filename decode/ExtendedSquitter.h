#pragma once
// Decoding of the 56-bit ME field of extended squitters (DF17, DF18, DF19).
#include "decode/FrameContext.h"

namespace aerotrace {

class Station;

enum class SquitterMode { AdsB, FineTisB, CoarseTisB };

void DecodeME(Station& station, SquitterMode mode, FrameContext& ctx);

}  // namespace aerotrace
