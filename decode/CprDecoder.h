#pragma once
// CPR position decoding of one aircraft: even/odd pairs, local decoding, the plausibility
// check with its trust figure, acceptance into the aircraft record. What it found (accepted,
// or why not) goes into the frame's context; the apply step adds the track point.
#include <string_view>

#include "decode/CprMath.h"
#include "decode/FrameContext.h"

namespace aerotrace {

class Clock;
class TPortMap;
struct FrameContext;
struct MapPoint;
struct PlaneRecord;
struct StationOptions;

// "B:" latitude "  L:" longitude in degrees with 4 decimals, then " Rc<" radius "m" when the
// containment radius (metres) is not 0.
std::string_view FormatPositionText(char (&out)[64], double latitude, double longitude, double rc);

class CprDecoder {
  public:
    // What it reads: the time, the two "all targets within" options, the receiver's
    // position (radians) and the airport index that resolves surface positions.
    CprDecoder(const Clock& clock, const StationOptions& options, const MapPoint& receiver,
               TPortMap& airports);

    // Decodes the position message in ctx.es for the aircraft's record p: stores the half,
    // and a position it accepts; sets ctx.positionAccepted, ctx.pairRefusal and
    // ctx.positionRefusal. Returns the position text, or "*" when no position was accepted;
    // valid until the next call.
    std::string_view DecodeCPR(cpr::Kind kind, FrameContext& ctx, PlaneRecord& p);

    // Pairing limit for global decoding, seconds; range limit for local decoding, NM.
    static constexpr int kPairSecondsAirborne = 10, kPairSecondsSurface = 25;
    static constexpr double kRangeAirborneNM = 180.0, kRangeSurfaceNM = 45.0;

  private:
    enum class Method { None, AirborneGlobal, SurfaceGlobal, Local };

    Method DecodeGlobal(const PlaneRecord& p, cpr::Kind kind, bool odd, cpr::Position& pos,
                        PairRefusal& refusal);
    bool ResolveSurface(const PlaneRecord& p, bool odd, cpr::Position& pos);
    Method DecodeLocalPosition(const PlaneRecord& p, cpr::Kind kind, FrameContext& ctx,
                               cpr::Position& pos);
    bool Plausible(const PlaneRecord& p, Method method, const cpr::Position& pos) const;

    const Clock& clock_;
    const StationOptions& options_;
    const MapPoint& receiver_;
    TPortMap& airports_;
    char text_[64] = "*";
    std::string_view result_;
};

}  // namespace aerotrace
