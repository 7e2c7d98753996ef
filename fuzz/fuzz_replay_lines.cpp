// Recordings in the replay form from arbitrary bytes: every line split into its time and
// chunk, and the file read line by line as the replay reads it.
#include <string_view>

#include "FuzzFiles.h"
#include "intake/Replay.h"

using namespace aerotrace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t chunkBytes = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const ReplayLine line = splitReplayLine(text.substr(start, end - start));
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
