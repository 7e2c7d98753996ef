// The lines of a recording from arbitrary bytes into the serial intake of two stations: one
// takes each line as a recorded line, the other the line and a CR LF as the decoder sent it.
// Both must show the same frames, times, buffer, counts and messages after every line.
//
// Byte 0 of the input chooses the set-up, the rest is the recording:
//   bit 0     tag clock 20 MHz (else 12 MHz)
//   bit 1     raw listing in Memo1
//   bit 2     time gauge shown
//   bits 3-4  lines the ring is left to fill before it is emptied: 1, 7, 200 or 1500
#include <algorithm>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "station/Station.h"

using namespace aerotrace;

namespace {

Station& makeStation(const char* pattern) {
    std::string folder = pattern;
    const char* made = mkdtemp(folder.data());
    auto* s = new Station(256, std::string(made ? made : "/tmp") + "/");
    s->memo1.setKeepLines(false);
    s->memo2.setKeepLines(false);
    return *s;
}

struct Seen {
    std::vector<std::string> memo;
};

void reset(Station& station, uint8_t setup, Seen& seen) {
    Intake& intake = station.intake;
    intake.serialRx = TrxString{};
    intake.zeroTime = 0;
    intake.zeroTimeCorrections = 0;
    station.ring.reset();
    station.counters = StationCounters{};
    station.status = StatusTexts{};
    station.options = StationOptions{};
    station.options.tagClockHz = (setup & 1) ? 20'000'000 : 12'000'000;
    station.options.rawListing = setup & 2;
    station.options.showTimeGauge = setup & 4;
    station.clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
    seen.memo.clear();
    station.memo1.setListener([&seen](std::string_view line) { seen.memo.emplace_back(line); });
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "recorded line and decoder chunk differ: %s\n", what);
    std::abort();
}

bool sameFrame(const RawFrame& a, const RawFrame& b) {
    return std::equal(std::begin(a.data), std::end(a.data), std::begin(b.data)) &&
           a.fromNetwork == b.fromNetwork &&
           (a.time == b.time || (a.time != a.time && b.time != b.time));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static Station& asLines = makeStation("/tmp/aerotrace-fuzz-lines-XXXXXX");
    static Station& asChunks = makeStation("/tmp/aerotrace-fuzz-chunks-XXXXXX");
    static Seen linesSeen, chunksSeen;
    static std::string chunk;
    const uint8_t setup = data[0];
    constexpr int kFillLines[] = {1, 7, 200, 1500};
    const int fillLines = kFillLines[(setup >> 3) & 3];
    reset(asLines, setup, linesSeen);
    reset(asChunks, setup, chunksSeen);

    // The frames written since the last comparison.
    int compared = 0;
    auto compare = [&] {
        check(asLines.intake.serialRx.text == asChunks.intake.serialRx.text, "buffer");
        check(asLines.ring.ringWrite == asChunks.ring.ringWrite &&
                  asLines.ring.ringRead == asChunks.ring.ringRead,
              "ring positions");
        for (; compared != asLines.ring.ringWrite; compared = (compared + 1) % FrameRing::kSize) {
            const int at = (compared + 1) % FrameRing::kSize;
            check(sameFrame(asLines.ring.frames[at], asChunks.ring.frames[at]), "frame");
        }
        check(asLines.counters.frameCount == asChunks.counters.frameCount, "frame count");
        check(asLines.counters.timeTagSeen == asChunks.counters.timeTagSeen, "tags seen");
        check(asLines.intake.zeroTime == asChunks.intake.zeroTime, "zero time");
        check(linesSeen.memo == chunksSeen.memo, "messages");
    };
    auto empty = [&] {
        asLines.ring.ringRead = asLines.ring.ringWrite;
        asChunks.ring.ringRead = asChunks.ring.ringWrite;
    };

    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    int line = 0;
    for (std::size_t start = 0; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view recorded = text.substr(start, end - start);
        start = end + 1;
        while (!recorded.empty() && recorded.back() == '\r') recorded.remove_suffix(1);
        if (recorded.empty()) continue;

        // Now and then the decoder's clock jumps, which the tag check must follow alike.
        const double step = line % 13 == 12 ? 3.0 : 0.001;
        asLines.clock.advanceSeconds(step);
        asChunks.clock.advanceSeconds(step);
        chunk.assign(recorded);
        chunk += "\r\n";
        CutResult a = asLines.intake.serialLineArrived(recorded);
        CutResult b = asChunks.intake.serialChunkArrived(chunk);
        check(a == b, "cut result");
        compare();
        while (a == CutResult::RingFull) {
            empty();
            a = asLines.intake.serialChunkArrived({});
            b = asChunks.intake.serialChunkArrived({});
            check(a == b, "cut result after emptying");
            compare();
        }
        if (line % fillLines == fillLines - 1) empty();
    }
    return 0;
}
