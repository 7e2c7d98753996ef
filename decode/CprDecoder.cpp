#include "decode/CprDecoder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "decode/FrameContext.h"
#include "map/PortMap.h"
#include "station/Clock.h"
#include "station/FixedDecimal.h"
#include "station/MapPoint.h"
#include "station/Options.h"
#include "tracking/PlaneRecord.h"

namespace aerotrace {
namespace {

constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;
constexpr int kQualityMax = 5, kQualityMin = -5;
// A new position this far (degrees of latitude plus longitude) from the expected one is a jump.
constexpr double kJumpDegrees = 1.0;

// The position the aircraft should be at: the prediction when one was made, else the last one.
void ExpectedPosition(const PlaneRecord& p, double& lat, double& lon) {
    if (p.predicted.payloadTime() != 0) {
        lat = p.predicted.latitude * kDegPerRad;
        lon = p.predicted.longitude * kDegPerRad;
    } else {
        lat = p.latitude;
        lon = p.longitude;
    }
}

// Fixed notation with 4 decimals, rounded exactly as printf does; a value that rounds to
// zero loses its sign.
char* FormatDegrees(char* out, char* end, double degrees) {
    if (std::fabs(degrees) < 0.00005) degrees = 0.0;
    if (end - out >= kFixedDecimalChars)
        if (char* written = writeFixedIfClear(out, degrees, 4)) return written;
    return std::to_chars(out, end, degrees, std::chars_format::fixed, 4).ptr;
}

char* AppendText(char* out, char* end, std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(end - out));
    std::memcpy(out, text.data(), n);
    return out + n;
}

}  // namespace

std::string_view FormatPositionText(char (&out)[64], double latitude, double longitude, double rc) {
    char* const end = out + sizeof out - 1;
    char* p = AppendText(out, end, "B:");
    p = FormatDegrees(p, end, latitude);
    p = AppendText(p, end, "  L:");
    p = FormatDegrees(p, end, longitude);
    if (rc != 0) {
        p = AppendText(p, end, " Rc<");
        const double metres = std::nearbyint(rc);
        // A whole number of metres reads the same as an integer, which is far cheaper to
        // write; only a negative zero (written "-0") and huge values take the general path.
        if (std::fabs(metres) < 1e15 && !(metres == 0 && std::signbit(metres)))
            p = std::to_chars(p, end, int64_t(metres)).ptr;
        else
            p = std::to_chars(p, end, metres, std::chars_format::fixed, 0).ptr;
        p = AppendText(p, end, "m");
    }
    *p = '\0';
    return std::string_view(out, std::size_t(p - out));
}

CprDecoder::CprDecoder(const Clock& clock, const StationOptions& options, const MapPoint& receiver,
                       TPortMap& airports)
    : clock_(clock),
      options_(options),
      receiver_(receiver),
      airports_(airports),
      result_(text_, 1) {}

CprDecoder::Method CprDecoder::DecodeGlobal(const PlaneRecord& p, cpr::Kind kind, bool odd,
                                            cpr::Position& pos, PairRefusal& refusal) {
    refusal = PairRefusal::NoPartner;
    if (p.cprKindEven != p.cprKindOdd) return Method::None;
    // A value of exactly 0 counts as not received.
    if (p.cprLatEven == 0 || p.cprLatOdd == 0 || p.cprLonEven == 0 || p.cprLonOdd == 0)
        return Method::None;
    if (p.cprTimeEven == 0 || p.cprTimeOdd == 0) return Method::None;
    refusal = PairRefusal::TooFarApart;
    const int limit = kind == cpr::Kind::Airborne ? kPairSecondsAirborne : kPairSecondsSurface;
    const double apart = std::nearbyint(std::fabs(p.cprTimeEven - p.cprTimeOdd) * kSecondsPerDay);
    if (!(apart <= limit)) return Method::None;

    if (kind == cpr::Kind::Surface) {
        refusal = PairRefusal::SurfaceUnresolved;
        if (!ResolveSurface(p, odd, pos)) return Method::None;
        refusal = PairRefusal::None;
        return Method::SurfaceGlobal;
    }

    const cpr::GlobalResult r =
        cpr::DecodeGlobalAirborne(p.cprLatEven, p.cprLonEven, p.cprLatOdd, p.cprLonOdd, odd, pos);
    refusal =
        r == cpr::GlobalResult::LatitudeOutOfRange ? PairRefusal::LatitudeZones : PairRefusal::None;
    return r == cpr::GlobalResult::Ok ? Method::AirborneGlobal : Method::None;
}

// A surface pair means one of eight positions: two hemispheres, four longitude quarters.
// The airport index names the one that lies at an airport; failing a single airport, the
// position nearest the receiver is taken.
bool CprDecoder::ResolveSurface(const PlaneRecord& p, bool odd, cpr::Position& pos) {
    cpr::Position north, south;
    const bool northOk =
        cpr::DecodeGlobalSurface(p.cprLatEven, p.cprLonEven, p.cprLatOdd, p.cprLonOdd, odd, false,
                                 north) == cpr::GlobalResult::Ok;
    const bool southOk =
        cpr::DecodeGlobalSurface(p.cprLatEven, p.cprLonEven, p.cprLatOdd, p.cprLonOdd, odd, true,
                                 south) == cpr::GlobalResult::Ok;
    // Each hemisphere has its own longitude (its own zone count): ask the index at each and
    // keep only that hemisphere's bits of the answer.
    uint8_t code = 0xFF;
    if (northOk) code &= uint8_t(airports_.Lookup(north.longitude, north.latitude) | 0xF0);
    if (southOk) code &= uint8_t(airports_.Lookup(south.longitude, south.latitude) | 0x0F);

    const cpr::SurfaceQuadrant airport = cpr::SurfaceQuadrantFromPortCode(code);
    if (airport.found) {
        pos = airport.south ? south : north;
        pos.longitude += 90.0 * airport.quarter;
    } else {
        const double rxLat = receiver_.latitude * kDegPerRad;
        const double rxLon = receiver_.longitude * kDegPerRad;
        const bool inSouth = north.latitude - 45.0 > rxLat;
        if (!(inSouth ? southOk : northOk)) return false;
        pos = inSouth ? south : north;
        pos.longitude += 90.0 * std::nearbyint((rxLon - pos.longitude) / 90.0);
    }
    pos.longitude = cpr::NormaliseLongitude(pos.longitude);
    return std::isfinite(pos.latitude) && std::isfinite(pos.longitude);
}

CprDecoder::Method CprDecoder::DecodeLocalPosition(const PlaneRecord& p, cpr::Kind kind,
                                                   FrameContext& ctx, cpr::Position& pos) {
    ctx.positionRefusal = PositionRefusal::NoReference;
    const bool airborne = kind == cpr::Kind::Airborne;
    double refLat, refLon;
    if (p.lastPositionTime != 0) {
        ExpectedPosition(p, refLat, refLon);
    } else {
        const bool assumeNear =
            airborne ? options_.allAirTargetsWithin180NM : options_.allSurfaceTargetsWithin45NM;
        if (!assumeNear) return Method::None;
        refLat = receiver_.latitude * kDegPerRad;
        refLon = receiver_.longitude * kDegPerRad;
    }
    ctx.positionRefusal = PositionRefusal::OutOfRange;
    if (!cpr::DecodeLocal(ctx.es.cprLat, ctx.es.cprLon, ctx.es.cprOdd, kind, refLat, refLon, pos))
        return Method::None;
    const double range = airborne ? kRangeAirborneNM : kRangeSurfaceNM;
    if (!(cpr::NearDistanceNM(refLat, refLon, pos.latitude, pos.longitude) < range))
        return Method::None;
    if (pos.latitude == 0 && pos.longitude == 0) return Method::None;
    pos.longitude = cpr::NormaliseLongitude(pos.longitude);
    ctx.positionRefusal = PositionRefusal::None;
    return Method::Local;
}

bool CprDecoder::Plausible(const PlaneRecord& p, Method method, const cpr::Position& pos) const {
    if (p.lastPositionTime == 0) return true;
    // A trust figure below 0 lets the next airborne pair through, whatever the jump: an
    // aircraft whose first position was wrong recovers.
    if (method == Method::AirborneGlobal && p.positionQuality < 0) return true;
    double refLat, refLon;
    ExpectedPosition(p, refLat, refLon);
    const double jump = std::fabs(refLat - pos.latitude) +
                        std::fabs(cpr::NormaliseLongitude(refLon - pos.longitude));
    return !(jump >= kJumpDegrees);
}

std::string_view CprDecoder::DecodeCPR(cpr::Kind kind, FrameContext& ctx, PlaneRecord& p) {
    text_[0] = '*';
    text_[1] = '\0';
    result_ = std::string_view(text_, 1);
    const DayTime now = clock_.now();
    const bool odd = ctx.es.cprOdd;

    if (odd) {
        p.cprLatOdd = ctx.es.cprLat;
        p.cprLonOdd = ctx.es.cprLon;
        p.cprTimeOdd = now;
        p.cprKindOdd = int32_t(kind);
    } else {
        p.cprLatEven = ctx.es.cprLat;
        p.cprLonEven = ctx.es.cprLon;
        p.cprTimeEven = now;
        p.cprKindEven = int32_t(kind);
    }
    p.lastSeen = now;

    cpr::Position pos;
    Method method = DecodeGlobal(p, kind, odd, pos, ctx.pairRefusal);
    if (method == Method::None) method = DecodeLocalPosition(p, kind, ctx, pos);
    if (method == Method::None) return result_;

    if (!Plausible(p, method, pos)) {
        p.positionQuality = std::max(p.positionQuality - 1, kQualityMin);
        ctx.positionRefusal = PositionRefusal::Jump;
        return result_;
    }

    p.latitude = pos.latitude;
    p.longitude = pos.longitude;
    p.lastPositionTime = now;
    // Only a pair decoded without any reference earns trust.
    if (method == Method::AirborneGlobal && p.positionQuality < kQualityMax) ++p.positionQuality;
    ctx.positionAccepted = true;
    // The text serves only the decoded line; without one, an empty text says "a position".
    result_ = ctx.line.wanted() ? FormatPositionText(text_, p.latitude, p.longitude, ctx.es.rc)
                                : std::string_view();
    return result_;
}

}  // namespace aerotrace
