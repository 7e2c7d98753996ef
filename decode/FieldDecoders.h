#pragma once
// The field decoders of the surveillance, all-call and Comm-B replies. Each reads its field
// from ctx.frame, appends its text to ctx.line and updates the aircraft's record; none does
// any input or output (the frame decoder writes the appended text to the main log).
#include "decode/FrameContext.h"
#include "tracking/PlaneRecord.h"

namespace aerotrace {

void DecodeAC(FrameContext& ctx, PlaneRecord& plane);  // altitude code, DF0 4 16 20
void DecodeID(FrameContext& ctx, PlaneRecord& plane);  // identity (Mode A code), DF5 21
void DecodeVS(FrameContext& ctx, PlaneRecord& plane);  // vertical status, DF0 16
void DecodeCC(FrameContext& ctx, PlaneRecord& plane);  // cross-link capability, DF0
void DecodeRI(FrameContext& ctx, PlaneRecord& plane);  // reply information, DF0 16
void DecodeFS(FrameContext& ctx, PlaneRecord& plane);  // flight status, DF4 5 20 21
void DecodeDR(FrameContext& ctx, PlaneRecord& plane);  // downlink request, DF4 5 20 21
void DecodeUM(FrameContext& ctx, PlaneRecord& plane);  // utility message, DF4 5 20 21
void DecodeCA(FrameContext& ctx, PlaneRecord& plane);  // capability, DF11 17
void DecodeMV(FrameContext& ctx, PlaneRecord& plane);  // ACAS message, DF16
// Comm-B message, DF20 21. A new aircraft identification from register 2,0 sets
// ctx.identChanged; the apply step then sends the "ID" line.
void DecodeMB(FrameContext& ctx, PlaneRecord& plane);

using FieldDecoder = void (*)(FrameContext&, PlaneRecord&);

}  // namespace aerotrace
