// The tracks a recorded run leaves, point for point, against the contents the station kept
// when every slot had a fixed block of its own: how the points are stored must not change
// what is drawn. The run has one aircraft whose track is thinned, tracks of many lengths, and
// an aircraft dropped after 20 s of silence whose slot a later one takes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DecoderParts.h"

using namespace aerotrace;

namespace {

const std::string kData = std::string(AEROTRACE_SOURCE_DIR) + "/tests/tracking/data/";

// FNV-1a over the fields of every point of a track, in order.
class Digest {
  public:
    template <typename T>
    void add(const T& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void add(const TrackPoint& p) {
        add(p.longitude), add(p.latitude), add(p.cosLat), add(p.sinLat);
        add(p.x), add(p.y), add(p.visible);
        for (int32_t word : p.payload) add(word);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

// One line per used slot: the run's second, slot, address, newest index and the digest of
// the points.
void snapshot(const testsupport::DecoderParts& parts, int second, std::vector<std::string>& lines) {
    const PlaneTable& planes = parts.planes;
    for (int slot = 0; slot <= planes.maxSlot(); ++slot) {
        const PlaneRecord& p = planes[slot];
        if (!p.used) continue;
        Digest digest;
        for (int i = 0; i <= p.trackLast; ++i) digest.add(p.track[i]);
        char line[96];
        std::snprintf(line, sizeof line, "%d %d %06X %d %016llx", second, slot, p.address,
                      p.trackLast, (unsigned long long)digest.value());
        lines.push_back(line);
    }
}

std::vector<std::string> replayRun(testsupport::DecoderParts& parts) {
    std::vector<std::string> lines;
    std::ifstream in(kData + "tracks_run.rec");
    EXPECT_TRUE(in) << "recording missing";
    parts.options.dropSeconds = 20;
    double start = -1, lastAged = 0;
    int nextSnapshot = 0;
    std::string line;
    auto ageAll = [&] {
        for (int slot = parts.planes.maxSlot(); slot >= 0; --slot)
            if (parts.planes[slot].used) parts.planes.AgeAircraft(slot);
    };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double unixSeconds;
        std::string hex;
        if (!(fields >> unixSeconds >> hex) || hex.size() != 30) continue;  // "*" 28 ";"
        if (start < 0) start = unixSeconds;
        const double at = unixSeconds - start;
        parts.clock.set(dayTimeFromUnixSeconds(unixSeconds));
        // The table refresh ages every aircraft about once a second.
        if (at - lastAged >= 1) {
            ageAll();
            lastAged = at;
        }
        if (at >= nextSnapshot) snapshot(parts, nextSnapshot, lines), nextSnapshot += 5;
        RawFrame raw;
        for (int i = 0; i < 14; ++i)
            raw.data[i] = uint8_t(std::stoi(hex.substr(1 + 2 * std::size_t(i), 2), nullptr, 16));
        raw.time = parts.clock.now();
        parts.intake.getnextframe(raw);
        parts.decoder.Decode();
    }
    snapshot(parts, nextSnapshot, lines);
    int compressions = 0;
    for (const std::string& text : parts.memo1.lines())
        if (text.starts_with("Compress Track ")) ++compressions;
    lines.push_back("compressed " + std::to_string(compressions));
    return lines;
}

}  // namespace

TEST(TrackContents, RecordedRunKeepsTheTracksPointForPoint) {
    QTemporaryDir dir;
    testsupport::DecoderParts parts(256, dir.path().toStdString() + "/");
    parts.view.NewReceiverPosition(51.0 * 3.14159265358979323846 / 180,
                                   6.0 * 3.14159265358979323846 / 180);
    const std::vector<std::string> got = replayRun(parts);

    std::vector<std::string> expected;
    std::ifstream in(kData + "tracks_run.expected");
    ASSERT_TRUE(in) << "expected contents missing";
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    ASSERT_GT(expected.size(), 20u);

    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i + 1 << " (second slot address last digest)";
    EXPECT_EQ(got.size(), expected.size());
}
