#pragma once
// Decoding of the 56-bit ME field of extended squitters (DF17, DF18, DF19).
#include <string_view>

#include "decode/FrameContext.h"

namespace aerotrace {

class CprDecoder;
class PlaneTable;

enum class SquitterMode { AdsB, FineTisB, CoarseTisB };

// Decodes the ME field of ctx.frame into ctx.es, the record of aircraft ctx.slot and the
// line (from ctx.squitterTextStart on); sets what the apply step acts on (identChanged,
// positionMessage, positionAccepted and why not). False when it decoded nothing: coarse
// TIS-B, or no aircraft.
bool DecodeME(SquitterMode mode, FrameContext& ctx, PlaneTable& planes, CprDecoder& cpr);

// The name of the message type tc / subtype st for the main log; unknown types are written
// into `unknown`.
std::string_view LogTypeName(int tc, int st, char (&unknown)[16]);

}  // namespace aerotrace
