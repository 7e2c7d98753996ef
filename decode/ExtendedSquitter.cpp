#include "decode/ExtendedSquitter.h"

#include "station/Station.h"

namespace aerotrace {

void DecodeME(Station&, SquitterMode, FrameContext&) {}

}  // namespace aerotrace
