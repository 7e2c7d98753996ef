#pragma once
// CPR position decoding of one aircraft: even/odd pairs, local decoding, the plausibility
// check with its trust figure, acceptance into the aircraft record and the track.
#include <string_view>

#include "decode/CprMath.h"

namespace aerotrace {

class Station;
struct FrameContext;
struct PlaneRecord;

// "B:" latitude "  L:" longitude in degrees with 4 decimals, then " Rc<" radius "m" when the
// containment radius (metres) is not 0.
std::string_view FormatPositionText(char (&out)[64], double latitude, double longitude, double rc);

class CprDecoder {
  public:
    explicit CprDecoder(Station& station);

    // Decodes the position message in ctx.es for the aircraft ctx.slot. Returns the position
    // text, or "*" when no position was accepted; valid until the next call.
    std::string_view DecodeCPR(cpr::Kind kind, FrameContext& ctx);

    // Pairing limit for global decoding, seconds; range limit for local decoding, NM.
    static constexpr int kPairSecondsAirborne = 10, kPairSecondsSurface = 25;
    static constexpr double kRangeAirborneNM = 180.0, kRangeSurfaceNM = 45.0;

  private:
    enum class Method { None, AirborneGlobal, SurfaceGlobal, Local };

    Method DecodeGlobal(const PlaneRecord& p, cpr::Kind kind, bool odd, cpr::Position& pos);
    bool ResolveSurface(const PlaneRecord& p, bool odd, cpr::Position& pos);
    Method DecodeLocalPosition(const PlaneRecord& p, cpr::Kind kind, const FrameContext& ctx,
                               cpr::Position& pos);
    bool Plausible(const PlaneRecord& p, Method method, const cpr::Position& pos) const;

    Station& station_;
    char text_[64] = "*";
    std::string_view result_;
};

}  // namespace aerotrace
