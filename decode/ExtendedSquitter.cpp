/*
 * Turns the 56-bit ME field of an extended squitter into changes to one aircraft's record, flags
 * in the frame's context and text on the decoded line. DecodeME first fills ctx.es, and the flags
 * found there decide which of the Apply steps and the CPR decoder have work to do. Nothing is sent
 * or drawn here: serverType and the other context fields carry the outcome to the apply step, and
 * a later step overwrites the serverType of an earlier one.
 */
#include "decode/ExtendedSquitter.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "decode/Altitude.h"
#include "decode/CprDecoder.h"
#include "decode/TextAppend.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180.0 / kPi;
constexpr double kHeadingUnitDeg = 360.0 / 1024.0;  // 0.3515625

}  // namespace

// The decoded line keeps the frame's type name.
std::string_view LogTypeName(int tc, int st, char (&unknown)[16]) {
    if (tc == 0) return "Position        ";
    if (tc <= 4) return "Identification  ";
    if (tc <= 8) return "Surf. Position  ";
    if ((tc >= 9 && tc <= 18) || (tc >= 20 && tc <= 22)) return "Airb. Position  ";
    if (tc == 19 && st >= 1 && st <= 4) return "Airb. Velocity  ";
    if (tc == 23 && st == 0) return "Test            ";
    if (tc == 28 && st == 1) return "ES Airc. Status ";
    if (tc == 31 && st <= 1) return "Airc. Status    ";
    const int n = std::snprintf(unknown, sizeof unknown, "??%d-%d", tc, st);
    return std::string_view(unknown, std::size_t(n));
}

namespace {

// "V=" speed " HD=" heading " Var=" vertical rate, whole knots, degrees and feet per minute.
void AppendVelocity(DecodedLine& line, const PlaneRecord& p) {
    if (!line.wanted()) return;
    line += "V=";
    AppendDecimal(line, (int64_t)std::nearbyint(p.speed));
    line += " HD=";
    AppendDecimal(line, (int64_t)std::nearbyint(p.heading * kDegPerRad));
    line += " Var=";
    AppendDecimal(line, p.verticalRate);
    line += "  ";
}

void ApplyIdentification(FrameContext& ctx, PlaneRecord& p) {
    const std::string_view ident(ctx.es.ident, sizeof ctx.es.ident);
    // Compare before storing, or a change could never be seen. A repeated identification leaves
    // identChanged alone but still sets serverType.
    if (p.ident.view() != ident) ctx.identChanged = true;
    p.ident = ident;
    ctx.line += "Id:";
    ctx.line += ident;
    ctx.line += "  ";
    ctx.serverType = 1;
}

void ApplyAltitude(FrameContext& ctx, PlaneRecord& p) {
    const int altitude = AltitudeFromAC12(ctx.es.altCode, ctx.oldMarker);
    ctx.altitude = altitude;
    if (altitude != kInvalidAltitude) {
        p.altitude = altitude;
        AppendDecimal(ctx.line, altitude);
        ctx.line += "ft  ";
    } else {
        ctx.line += "invalid ft  ";  // the stored altitude stays
    }
    ctx.line += ctx.oldMarker;
}

void ApplyVelocity(FrameContext& ctx, PlaneRecord& p) {
    const SquitterFields& es = ctx.es;
    // Code 0 carries no rate, so the stored one stays; code 1 is level flight. Code 11 gives 64 *
    // 10 = 640 ft/min, or -640 with the sign set. This precedes AppendVelocity, which prints the
    // stored rate.
    if ((es.gsFlag || es.asFlag) && es.vrCode != 0) {
        const int rate = 64 * (es.vrCode - 1);
        p.verticalRate = es.vrSign ? -rate : rate;
        ctx.serverType = 4;
    }
    if (es.gsFlag) {
        // An aircraft flying straight on sends the same velocity over and over: its speed
        // and heading are worked out again only when the fields change.
        // 13 bits hold a supersonic value (4 knots a step) too.
        const uint32_t code = 1u << 31 | uint32_t(es.dew != 0) << 27 | uint32_t(es.vew) << 14 |
                              uint32_t(es.dns != 0) << 13 | uint32_t(es.vns);
        // Bit 31 is set in every code built here, so the 0 left by the airspeed branch never
        // matches and forces a fresh calculation.
        if (p.groundVelocityCode != code) {
            // 0 means "no information", 1 is 0 kt
            const double ve = es.dew ? -(es.vew - 1) : es.vew - 1;
            const double vn = es.dns ? -(es.vns - 1) : es.vns - 1;
            p.speed = std::sqrt(ve * ve + vn * vn);
            // East comes first, so the angle runs clockwise from north in radians: 100 kt east and
            // 100 kt north give 45 degrees, due west gives -90.
            p.heading = std::atan2(ve, vn);
            p.groundVelocityCode = code;
        }
        AppendVelocity(ctx.line, p);
        ctx.serverType = 4;
    }
    if (es.asFlag) {
        if (es.airspeed > 0) p.speed = es.airspeed - 1;
        // Brought into the same range as atan2 gives above: code 768 is 270 degrees and is stored
        // as -90 degrees, in radians.
        double heading = es.headingCode * kHeadingUnitDeg / kDegPerRad;
        if (heading > kPi) heading -= 2 * kPi;
        p.heading = heading;
        // Speed or heading no longer stems from a ground velocity, so the remembered code must not
        // match the next one.
        p.groundVelocityCode = 0;
        AppendVelocity(ctx.line, p);
        ctx.serverType = 4;
    }
}

}  // namespace

bool DecodeME(SquitterMode mode, FrameContext& ctx, PlaneTable& planes, CprDecoder& cpr) {
    if (mode == SquitterMode::CoarseTisB || !planes.validSlot(ctx.slot)) return false;
    SquitterFields& es = ctx.es;
    es.reset();
    ReadSquitterFields(ctx.frame.data, es, ctx.badChar);
    PlaneRecord& p = planes[ctx.slot];
    ctx.squitterTextStart = ctx.line.size();

    if (es.identFlag) ApplyIdentification(ctx, p);
    if (es.altFlag) ApplyAltitude(ctx, p);  // before the position: its track point takes it
    const bool position = es.airPosFlag || es.surfPosFlag;
    if (position) {
        ctx.positionMessage = true;
        const std::string_view text =
            cpr.DecodeCPR(es.airPosFlag ? cpr::Kind::Airborne : cpr::Kind::Surface, ctx, p);
        // "*" means no accepted position: it still shows on the line, but serverType keeps its
        // value.
        if (text != "*") ctx.serverType = 3;
        ctx.line += text;
        ctx.line += "  ";
    }
    ApplyVelocity(ctx, p);
    // With neither flag set the stored state stays; with both, ground wins.
    if (es.airborneFlag) p.airborne = true;
    if (es.groundFlag) p.airborne = false;
    return true;
}

}  // namespace aerotrace
