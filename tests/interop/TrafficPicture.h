#pragma once
// What a stream of SBS lines says about each aircraft, in the order the lines came, and the
// comparison of two such pictures of the same frames: ours (decoded-data server) against
// dump1090's (SBS output).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SbsReader.h"

namespace aerotrace::interop {

struct Position {
    double latitude = 0, longitude = 0;
    std::optional<int> altitude;
    bool surface = false;  // dump1090's type 2
};

struct Velocity {
    std::optional<double> groundSpeed, track;
    std::optional<int> verticalRate;
};

struct AircraftPicture {
    std::set<std::string> idents;      // type 1
    std::vector<int> replyAltitudes;   // type 5: surveillance and Comm-B altitude replies
    std::vector<std::string> squawks;  // type 6
    std::vector<Position> positions;   // types 2 and 3 with a position
    std::vector<Velocity> velocities;  // type 4
};

using TrafficPicture = std::map<uint32_t, AircraftPicture>;

TrafficPicture pictureOf(const std::vector<SbsMessage>& messages);

struct Comparison {
    std::vector<std::string> disagreements;  // one text each; none when the pictures agree
    // Positions of ours the peer does not have: it drops positions that fail its own
    // plausibility checks (range, speed), which the test takes from its statistics.
    int positionsOnlyOurs = 0;
};

// Our picture against the peer's:
// - the same aircraft, the same identifications, the same altitude replies and squawks;
// - every position of ours is one of the peer's, in the same order, equal to the four
//   decimals we send, with the same altitude; the peer may have one position more per
//   aircraft: its first, which it decodes from a single message near the receiver;
// - the same velocities, speed and track equal within the rounding to whole numbers.
Comparison compare(const TrafficPicture& ours, const TrafficPicture& peer);

}  // namespace aerotrace::interop
