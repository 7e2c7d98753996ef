#include "decode/CprDecoder.h"

#include "station/Station.h"

namespace aerotrace {

CprDecoder::CprDecoder(Station& station) : station_(station) {}

}  // namespace aerotrace
