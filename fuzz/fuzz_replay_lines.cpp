// Recordings in the replay form from arbitrary bytes: every line split into its time and
// chunk, and the file read line by line as the replay reads it.
#include <charconv>
#include <cmath>
#include <string_view>

#include "FuzzFiles.h"
#include "intake/Replay.h"

using namespace aerotrace;

namespace {

// The split as the form reads, digit by digit, the time by the library's conversion.
void checkAgainstTheForm(std::string_view text, const ReplayLine& line) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    auto digitsFrom = [&](std::size_t i) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i;
    };
    std::size_t i = digitsFrom(0);
    const bool leadingDigits = i > 0;
    if (i < text.size() && text[i] == '.') i = digitsFrom(i + 1);
    const bool timed = leadingDigits && i < text.size() && text[i] == ' ';
    bool holds = line.chunk == (timed ? text.substr(i + 1) : text);
    double seconds = 0;
    const bool converted =
        timed && std::from_chars(text.data(), text.data() + i, seconds).ec == std::errc();
    const bool inRange = converted && seconds <= kLatestUnixSeconds;
    holds = holds && line.hasTime == inRange && line.timeOutOfRange == (timed && !inRange);
    // The summed time is the nearest double or one next to it.
    if (inRange) holds = holds && std::fabs(line.unixSeconds - seconds) <= 4e-16 * seconds;
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t chunkBytes = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const ReplayLine line = splitReplayLine(text.substr(start, end - start));
        checkAgainstTheForm(text.substr(start, end - start), line);
        chunkBytes += line.chunk.size();
        start = end;
    }

    Station& station = fuzz::FilesStation();
    const std::string path = fuzz::WriteInput(station, "replay.rec", data, size);
    ReplayFileReader reader;
    if (reader.open(path)) {
        ReplayLine line;
        for (int lines = 0; lines < 100000 && reader.next(line); ++lines)
            chunkBytes += line.chunk.size();
        reader.rewind();
        if (reader.next(line)) chunkBytes += line.chunk.size();
    }
    // Every chunk lies within its line: the split text and the file read once, one line again.
    if (chunkBytes > 3 * size) __builtin_trap();
    return 0;
}
