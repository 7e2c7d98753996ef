#pragma once
// The two receive buffers, cutting their bytes into frames (text and binary forms), decoder
// time tags, and pushing frames into the ring.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "intake/FrameRing.h"
#include "station/DayTime.h"

namespace aerotrace {

class Clock;
class Logs;
class MessageList;
struct StationCounters;
struct StationOptions;
struct StatusTexts;

// The receive buffer of one input channel.
struct TrxString {
    std::string text;      // bytes not yet cut into frames
    DayTime prevTime = 0;  // lower reference of the time-tag check; 0 = not set
    DayTime rxTime = 0;    // arrival of the newest data
    // Bytes thrown away because the buffer passed its bound, for the whole run; a
    // disconnect does not reset it.
    int64_t droppedBytes = 0;
    bool dropReported = false;   // the "###" line for dropped bytes has been written
    int64_t unreportedDrop = 0;  // dropped since the last "###" line
    DayTime dropReportTime = 0;  // when the last "###" line was written
    void clear() {
        text.clear();
        prevTime = rxTime = 0;
    }
};

// How a cutting loop ended.
enum class CutResult {
    AllCut,    // everything that can be cut now has been cut
    RingFull,  // the ring is full and frames still wait: run the decoder, then cut again
};

// The value of every byte as a hexadecimal digit; 0 for bytes that are none. A table,
// because the text cutter looks up every digit of every frame.
inline constexpr auto kHexValues = [] {
    std::array<uint8_t, 256> values{};
    for (int c = '0'; c <= '9'; ++c) values[c] = uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = uint8_t(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) values[c] = uint8_t(c - 'a' + 10);
    return values;
}();

// What the intake reads and writes besides its buffers.
struct IntakeParts {
    const Clock& clock;             // arrival times, the frames' times without a tag
    const StationOptions& options;  // the input forms, the tag clock, the RAW-data listing
    StationCounters& counters;      // frames received
    StatusTexts& status;            // the time-tag gauge
    MessageList& memo1;             // "RAW-data and Info": the listing, dropped bytes, 0-time
    Logs& logs;                     // the serial input; time tags that cannot be read
    FrameRing& ring;                // where the frames go
};

class Intake {
  public:
    // The longest frame of each form (the binary one before its escapes are undoubled): a
    // frame still arriving waits in the buffer for the rest of its bytes.
    static constexpr std::size_t kLongestBinaryFrame = 23;
    static constexpr std::size_t kLongestTextFrame = 42;
    // A receive buffer (or netIn) never holds more than this; the oldest bytes go first.
    // Far above a burst any peer sends: 12 kB in one cycle is normal traffic.
    static constexpr std::size_t kBufferLimit = 1024 * 1024;
    static constexpr double kDropReportSeconds = 10;

    explicit Intake(const IntakeParts& parts);

    // --- Per chunk and per cycle -------------------------------------------------------
    // The serial intake step for a chunk just read from the decoder port (empty when nothing
    // waited): stamps the arrival times, logs the chunk to the serial-input log, appends it
    // to serialRx and cuts frames.
    CutResult serialChunkArrived(std::string_view chunk);
    // One line of a recording, without its line end, as the decoder sent it: what
    // serialChunkArrived gives for the line and a CR LF, but a line that is one whole text
    // frame goes into the ring without passing through the buffer.
    CutResult serialLineArrived(std::string_view line);
    // The RAW-data client's read event: appends what the socket delivered to netIn, which
    // keeps at most kBufferLimit bytes (the newest).
    void netChunkArrived(std::string_view chunk);
    // The network intake step: moves netIn into netRx and cuts frames.
    CutResult WorkoffNet();

    // The cutting loops of the two steps alone, in the form the options select.
    CutResult cutSerial();
    CutResult cutNet();
    // At the end of a recording: cuts every complete frame still waiting in the buffer and
    // then empties it (what remains is no whole frame).
    CutResult flushSerial();
    CutResult flushNet();

    // Cuts every frame whose last byte has arrived, while the ring has room.
    CutResult cutFrames(TrxString& rx, bool binary, bool fromNetwork);
    // Cuts every complete frame, also the last ones, then empties rx.
    CutResult flushFrames(TrxString& rx, bool binary, bool fromNetwork);

    // The decoder port sends the binary form: a Beast or a Kestrel switched to it.
    bool serialBinary() const;

    // --- Single steps ------------------------------------------------------------------
    // Cut at most one frame from the front of rx. False when nothing could be taken off
    // the front (the frame there is still arriving).
    bool Buffer2Frames(TrxString& rx, bool fromNetwork);
    bool BinBuffer2Frames(TrxString& rx, bool fromNetwork);

    // The local time of a text-form time tag given as its two six-digit hexadecimal halves.
    DayTime GetZeitmarke(TrxString& rx, std::string_view high, std::string_view low);
    // The local time of tag time t (days); keeps zeroTime in step with the arrival times.
    DayTime TAG2Time(TrxString& rx, double t);
    // 0..15 for '0'..'9', 'A'..'F', 'a'..'f'; 0 for any other character.
    static int asc2int(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

    // Pushes one frame into the ring; when the ring is full the oldest waiting frame goes.
    void getnextframe(const RawFrame& frame);

    TrxString serialRx;
    TrxString netRx;
    std::string netIn;  // what the RAW-data client's socket delivered since the last cycle
    DayTime zeroTime = 0;
    int zeroTimeCorrections = 0;

  private:
    // One cutting step over the front of buf: the count of bytes taken off the front
    // (0 = the frame there is still arriving). atEnd: no more bytes will come, so a frame
    // still arriving is given up.
    std::size_t cutTextFrame(std::string_view buf, TrxString& rx, bool fromNetwork, bool atEnd);
    std::size_t cutBinaryFrame(std::string_view buf, TrxString& rx, bool fromNetwork, bool atEnd);
    CutResult cutLoop(TrxString& rx, bool binary, bool fromNetwork, bool atEnd);
    // Cuts from the front of `all` (rx's text or a chunk for it); `used`: the bytes taken.
    CutResult cutView(std::string_view all, TrxString& rx, bool binary, bool fromNetwork,
                      bool atEnd, std::size_t& used);
    // Appends a chunk to rx and cuts.
    CutResult appendAndCut(TrxString& rx, std::string_view chunk, bool binary, bool fromNetwork);
    bool ringFull() const;
    // serialLineArrived's way for a line that is one whole frame and finds the buffer
    // holding no start of one; false (nothing done) for any other line.
    bool takeFrameLine(std::string_view line);
    // Drops the oldest bytes of text past kBufferLimit, counting them in rx. The first drop
    // is said at once; what follows is said with its true count at most every
    // kDropReportSeconds, so a lasting overflow neither floods Memo1 nor goes unsaid.
    void bound(std::string& text, TrxString& rx, const char* what);
    void stampArrival(TrxString& rx);

    IntakeParts parts_;
    RawFrame frame_;           // the frame being cut, reused
    std::string listingLine_;  // the Memo1 listing of a stored frame, reused
    std::string lineChunk_;    // a recorded line with its line end, reused
};

}  // namespace aerotrace
