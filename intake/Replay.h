#pragma once
// Replaying a recording into the serial intake as if a decoder had sent it.
//
// The replay form has one chunk per line, as the decoder delivered it, optionally preceded
// by its arrival time in Unix seconds (a decimal number) and one blank:
//   1446332400.125 *8D4840D6202CC371C32CE0576098;
// Lines end with LF or CR LF.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "station/DayTime.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

// One line of a recording split into its time and its chunk.
struct ReplayLine {
    bool hasTime = false;
    bool timeOutOfRange = false;  // a time stood there, but none a recording can hold
    double unixSeconds = 0;
    std::string_view chunk;  // the rest of the line, without the line end
};

// Splits one line (with or without its line end). A line that does not start with a
// decimal number followed by one blank has no time; all of it is the chunk. A number past
// kLatestUnixSeconds is no time either (timeOutOfRange); the chunk is what follows it.
ReplayLine splitReplayLine(std::string_view line);

// Reads a recording in blocks and hands it out line by line. Lines longer than
// kMaxLineBytes are skipped and counted (or handed out in pieces without a time), so a file
// that is no recording cannot make the reader grow without bound.
class ReplayFileReader {
  public:
    static constexpr std::size_t kMaxLineBytes = 65536;
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    ReplayFileReader();
    ~ReplayFileReader();
    ReplayFileReader(const ReplayFileReader&) = delete;
    ReplayFileReader& operator=(const ReplayFileReader&) = delete;

    bool open(const std::string& path);
    // Reads from a descriptor that stays open (standard input); no rewind.
    void openDescriptor(int fd);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Long lines are handed out in pieces of kMaxLineBytes without a time, not skipped.
    void passLongLines(bool pass) { passLongLines_ = pass; }
    // The next line that is not empty; false at the end of the file. The chunk points into
    // the reader's buffer and stays valid until the next call.
    bool next(ReplayLine& line);
    void rewind();
    // Lines skipped for their length.
    int64_t skippedLines() const { return skipped_; }
    // Lines whose time was out of range.
    int64_t outOfRangeTimes() const { return outOfRange_; }
    // Blocks read so far: lines of one block arrived together.
    int64_t blocksRead() const { return blocks_; }
    bool readFailed() const { return failed_; }

  private:
    bool fill();

    int fd_ = -1;
    bool ownsFd_ = false;
    bool passLongLines_ = false;
    bool inLongLine_ = false;  // the rest of a long line is still to be passed over
    bool atEof_ = false;
    bool failed_ = false;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the bytes not yet handed out
    int64_t skipped_ = 0;
    int64_t outOfRange_ = 0;
    int64_t blocks_ = 0;
};

// The replay as the decoder port of the main cycle. Each cycle covers 16 ms of the
// recording times the speed; at speed 0 the cycles run back to back (each covering 16 ms
// of the recording, silent stretches skipped). The station clock follows the recording:
// it is set to each line's time as the line is fed, and never runs back.
class Replay : public SerialSourceOutlet {
  public:
    // At most this much is fed in one cycle, so the ring of 1024 frames never fills
    // (the shortest text frame is 16 characters).
    static constexpr std::size_t kMaxBytesPerCycle = 8192;
    // The pause between two passes of a looped recording.
    static constexpr double kLoopGapSeconds = 1.0;

    explicit Replay(Station& station);

    // speed: times the recorded pace; 0 = as fast as the cycles run. loop: start again
    // after the last line, each pass moved forward by the length of the recording.
    // Writes a "###" line to Memo1 and returns false when the file cannot be read.
    bool open(const std::string& path, double speed, bool loop);
    // The local time of the first timed line (0 when no line has a time).
    DayTime firstTime() const;

    bool portOpen() const override { return opened_; }
    bool Workoff() override;

    // The last line has been fed and the serial buffer emptied.
    bool finished() const { return finished_; }
    double speed() const { return speed_; }
    int64_t linesFed() const { return linesFed_; }
    int passes() const { return passes_; }

  private:
    bool readPending();
    void feedPending();
    void setClock(double unixSeconds);
    void reportSkippedLines();

    Station& station_;
    ReplayFileReader reader_;
    double speed_ = 1.0;
    bool loop_ = false;
    bool opened_ = false;
    bool ended_ = false;     // the last line has been fed
    bool finished_ = false;  // ... and every frame behind it cut

    ReplayLine pending_;
    bool havePending_ = false;
    bool havePosition_ = false;
    bool clockSet_ = false;
    double position_ = 0;  // recording time (shifted) that the cycles have reached
    double shift_ = 0;     // added to the recording's times in the current pass
    double firstUnix_ = 0, lastUnix_ = 0;
    bool haveFirst_ = false;
    int passes_ = 0;
    int64_t linesThisPass_ = 0;
    int64_t linesFed_ = 0;

    bool badTimeReported_ = false;
    int64_t skippedReported_ = 0;
};

}  // namespace aerotrace
