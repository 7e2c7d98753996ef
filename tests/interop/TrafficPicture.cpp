/*
 * Sorts SBS messages into one picture per aircraft and lists where two such pictures differ.
 * pictureOf files each MSG line by address and type, keeping the order of arrival for all but the
 * identifications. compare first looks for aircraft only one side has, then sets the lists of each
 * shared aircraft side by side. Positions get their own walk in comparePositions, because either
 * side may have some the other lacks. Differences are collected as texts, so one run shows them
 * all by aircraft.
 */
#include "TrafficPicture.h"

#include <cmath>
#include <cstdio>

namespace aerotrace::interop {
namespace {

// We send four decimals, dump1090 five: both round the same position.
constexpr double kPositionTolerance = 0.5e-4 + 0.5e-5 + 1e-9;
// Speeds and tracks are sent as whole numbers; the two programs round differently.
constexpr double kWholeNumberTolerance = 1.0;

// Pads to six digits, so 0x6A289 reads 06A289 as in the SBS line. The buffer holds the six digits
// and the terminating zero.
std::string hexAddress(uint32_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", address);
    return text;
}

// The tolerance is half a unit of the fourth decimal plus half a unit of the fifth, with a little
// room for floating-point error. 52.2658 and 52.26578 are 0.00002 apart and match.
bool samePosition(const Position& a, const Position& b) {
    return std::fabs(a.latitude - b.latitude) <= kPositionTolerance &&
           std::fabs(a.longitude - b.longitude) <= kPositionTolerance;
}

// A value only one side has is a difference; one that both lack is not.
bool nearlyEqual(const std::optional<double>& a, const std::optional<double>& b,
                 bool angle = false) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    double d = std::fabs(*a - *b);
    // Takes the shorter way round the circle, so the two ways of writing a track agree: -90 and
    // 270 are 360 apart, which comes to 0, and 359 and 0 come to 1.
    if (angle) d = std::fmin(std::fmod(d, 360.0), 360.0 - std::fmod(d, 360.0));
    return d <= kWholeNumberTolerance;
}

// Walks both lists forward once, matching each of our positions to the first equal one of the peer
// at or after next. With peer A, B, C and ours B, C, B is found at index 1 with one skipped, which
// is allowed as nothing matched before; C follows directly.
void comparePositions(const std::string& who, const AircraftPicture& ours,
                      const AircraftPicture& peer, Comparison& out) {
    std::size_t next = 0;  // the peer's position to look at next
    bool matchedAny = false;
    for (std::size_t i = 0; i < ours.positions.size(); ++i) {
        const Position& p = ours.positions[i];
        std::size_t at = next;
        while (at < peer.positions.size() && !samePosition(p, peer.positions[at])) ++at;
        // next stays where it is, so a position the peer lacks does not use up those that later
        // ones of ours may match.
        if (at == peer.positions.size()) {
            ++out.positionsOnlyOurs;
            continue;
        }
        // Skipped positions of the peer: only its first, before we had one.
        const std::size_t skipped = at - next;
        if (skipped > 1 || (skipped == 1 && matchedAny))
            out.disagreements.push_back(who + ": the peer has " + std::to_string(skipped) +
                                        " positions more before our position " + std::to_string(i));
        const Position& q = peer.positions[at];
        // Altitudes are not compared for surface positions. Elsewhere an altitude only one side
        // has counts as a difference.
        if (!q.surface && p.altitude != q.altitude)
            out.disagreements.push_back(who + ": altitude at position " + std::to_string(i) +
                                        " differs");
        next = at + 1;
        matchedAny = true;
    }
    // If nothing matched, next is still 0 and this is the peer's whole list, where a single
    // position is allowed.
    const std::size_t after = peer.positions.size() - next;
    if (after > (matchedAny ? 0u : 1u))
        out.disagreements.push_back(who + ": the peer has " + std::to_string(after) +
                                    " positions more after our last");
}

}  // namespace

TrafficPicture pictureOf(const std::vector<SbsMessage>& messages) {
    TrafficPicture picture;
    for (const SbsMessage& m : messages) {
        if (m.tag != "MSG") continue;
        // Creates the entry for any MSG type, so an aircraft known only from a type 8 line still
        // counts when compare checks for the same aircraft.
        AircraftPicture& a = picture[m.address];
        switch (m.type) {
            case 1:
                // A set: repeats and order of identifications do not matter, unlike in the lists
                // below.
                if (m.callsign) a.idents.insert(*m.callsign);
                break;
            case 2:
            case 3:
                // A line without coordinates adds no position, and its altitude is not used.
                if (m.latitude && m.longitude)
                    a.positions.push_back({*m.latitude, *m.longitude, m.altitude, m.type == 2});
                break;
            case 4:
                // Added even when its values are unset, so that equal indexes in the two pictures
                // stand for the same message.
                a.velocities.push_back({m.groundSpeed, m.track, m.verticalRate});
                break;
            case 5:
                if (m.altitude) a.replyAltitudes.push_back(*m.altitude);
                break;
            case 6:
                if (m.squawk) a.squawks.push_back(*m.squawk);
                break;
            default:
                break;
        }
    }
    return picture;
}

Comparison compare(const TrafficPicture& ours, const TrafficPicture& peer) {
    Comparison result;
    // The same list that comparePositions adds to through result, so the texts stay in the order
    // of the checks.
    std::vector<std::string>& out = result.disagreements;
    // Only the peer's extra aircraft are found here; the loop over ours finds the opposite case.
    for (const auto& [address, a] : peer)
        if (!ours.count(address)) out.push_back(hexAddress(address) + ": only the peer has it");
    for (const auto& [address, a] : ours) {
        const std::string who = hexAddress(address);
        const auto found = peer.find(address);
        if (found == peer.end()) {
            out.push_back(who + ": only we have it");
            // Without a peer entry there is nothing to compare, and found must not be
            // dereferenced.
            continue;
        }
        const AircraftPicture& b = found->second;
        if (a.idents != b.idents) out.push_back(who + ": identifications differ");
        if (a.replyAltitudes != b.replyAltitudes) out.push_back(who + ": reply altitudes differ");
        if (a.squawks != b.squawks) out.push_back(who + ": squawks differ");
        comparePositions(who, a, b, result);
        // With unequal counts the indexes no longer pair up, so only the counts are reported.
        if (a.velocities.size() != b.velocities.size()) {
            out.push_back(who + ": " + std::to_string(a.velocities.size()) + " velocities, peer " +
                          std::to_string(b.velocities.size()));
        } else {
            for (std::size_t i = 0; i < a.velocities.size(); ++i) {
                const Velocity &v = a.velocities[i], &w = b.velocities[i];
                // Speed and track may differ by the rounding; the vertical rate must be equal,
                // unset included.
                if (!nearlyEqual(v.groundSpeed, w.groundSpeed) ||
                    !nearlyEqual(v.track, w.track, true) || v.verticalRate != w.verticalRate) {
                    out.push_back(who + ": velocity " + std::to_string(i) + " differs");
                    // One text per aircraft is enough, as one shifted velocity would make many
                    // that follow differ too.
                    break;
                }
            }
        }
    }
    return result;
}

}  // namespace aerotrace::interop
