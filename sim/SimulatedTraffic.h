#pragma once
// Frames for the decoder simulator: generated traffic with correct parity, or the frames of a
// recording in the replay form with their recorded times.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace aerotrace {

struct SimFrame {
    double seconds = 0;  // when it is due, from the start of the recording
    uint8_t bytes[14] = {};
    int length = 0;  // 7 or 14
};

// The Mode-S parity of the first length - 3 bytes (polynomial 0xFFF409).
uint32_t modeSParity(const uint8_t* bytes, int length);

// A few aircraft sending DF11 all-calls, DF4 altitude replies and DF17 identifications in
// turn, framesPerSecond in all.
class GeneratedTraffic {
  public:
    explicit GeneratedTraffic(double framesPerSecond, int aircraft = 8);
    // The frame with running number k (due at k / framesPerSecond).
    SimFrame frame(int64_t k) const;

  private:
    double framesPerSecond_;
    int aircraft_;
};

// The frames of a recording: one chunk per line, optionally "unix-seconds " before it; every
// "*" + 14 or 28 hex digits + ";" in a chunk is a frame. Lines without a time follow the
// previous one by 0.1 s. False when the file cannot be read.
bool loadRecording(const std::string& path, std::vector<SimFrame>& frames);
// The same for text already read.
void parseRecording(std::string_view text, std::vector<SimFrame>& frames);

}  // namespace aerotrace
