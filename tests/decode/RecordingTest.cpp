// A minute of real extended squitters, replayed with their own times.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "SquitterFrames.h"

namespace aerotrace::test {
namespace {

// Replays the whole recording in the constructor, so both tests start from the final aircraft
// table, with the accepted positions collected along the way.
class ShortFlights : public SquitterStation {
  protected:
    ShortFlights() {
        parts.portMap.Clear();
        std::ifstream in(std::string(AEROTRACE_TRAFFIC_DIR) + "/short_flights.rec");
        // A fatal assertion cannot be used in a constructor. With the file missing the loop does
        // not run, and the checks on minimum counts fail afterwards.
        EXPECT_TRUE(in) << "recording missing";
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            double unixSeconds;
            std::string hex;
            // Keeps long frames only; a short one has 14 hex digits and fails the length test.
            if (!(fields >> unixSeconds >> hex) || hex.size() != 30) continue;  // "*" 28 ";"
            const DayTime t = dayTimeFromUnixSeconds(unixSeconds);
            // Must precede Feed, which stamps the frame with the clock's time.
            parts.clock.set(t);
            Feed(FrameFromHex(std::string_view(hex).substr(1, 28)));
            ++frames;
            // where each aircraft was each time a position was accepted
            const int slot = parts.decoder.context().slot;
            // Type 3 marks a frame that gave a position; others would record the old one again.
            if (slot >= 0 && parts.decoder.context().serverType == 3) {
                const PlaneRecord& p = parts.planes[slot];
                fixes[p.address].push_back({p.latitude, p.longitude, t});
            }
        }
    }

    struct Fix {
        double lat, lon;
        DayTime time;
    };
    int frames = 0;
    std::map<uint32_t, std::vector<Fix>> fixes;
};

TEST_F(ShortFlights, AircraftGetSteadyPositions) {
    ASSERT_GT(frames, 450);
    EXPECT_FALSE(parts.memo2.contains("### CPR-decoding-error"));
    ASSERT_GE(fixes.size(), 4u);
    // The map is sorted, so this is the first fix of the lowest address. The size check above
    // guarantees that it exists.
    const Fix first = fixes.begin()->second.front();
    int positions = 0;
    for (const auto& [address, track] : fixes) {
        positions += int(track.size());
        const PlaneRecord& p = Plane(address);
        EXPECT_GE(p.positionQuality, 1) << std::hex << address;
        for (std::size_t i = 0; i < track.size(); ++i) {
            // one receiver hears them all
            EXPECT_LT(cpr::NearDistanceNM(first.lat, first.lon, track[i].lat, track[i].lon), 250.0);
            if (i == 0) continue;
            // no faster than 700 kt between two fixes, half a mile for the rounding
            const double hours = (track[i].time - track[i - 1].time) * 24.0;
            EXPECT_LT(
                cpr::NearDistanceNM(track[i - 1].lat, track[i - 1].lon, track[i].lat, track[i].lon),
                700.0 * hours + 0.5)
                << std::hex << address << " fix " << i;
        }
    }
    EXPECT_GT(positions, 100);
}

TEST_F(ShortFlights, IdentsAndVelocitiesAreClean) {
    int idents = 0, moving = 0;
    // maxSlot is itself a valid index, hence the inclusive bound; slots not in use are skipped.
    for (int slot = 0; slot <= parts.planes.maxSlot(); ++slot) {
        const PlaneRecord& p = parts.planes[slot];
        if (!p.used) continue;
        if (!p.ident.empty()) {
            ++idents;
            EXPECT_EQ(p.ident.view().find('?'), std::string_view::npos) << p.ident.view();
        }
        if (p.speed > 0) {
            ++moving;
            EXPECT_LT(p.speed, 700.0);
            // Headings are in radians, with limits just outside plus and minus pi.
            EXPECT_GE(p.heading, -3.15);
            EXPECT_LE(p.heading, 3.15);
        }
    }
    // Without these minimum counts the loop would pass on an empty table.
    EXPECT_GE(idents, 3);
    EXPECT_GE(moving, 4);
}

}  // namespace
}  // namespace aerotrace::test
