// The binary form of a frame, as Beast-type decoders, Kestrel decoders switched to it and
// stations' binary ports send it. After the escape byte 0x1A every byte 0x1A of the tag, the
// signal level and the frame is sent doubled (0x1A 0x1A), so a lone 0x1A always starts a frame.
//   byte 0      0x1A
//   byte 1      type: '2' short frame, '3' long frame (other types are not cut)
//   bytes 2-7   time tag, 48-bit tick count, most significant byte first
//   byte 8      signal level (not kept)
//   bytes 9-    7 or 14 frame bytes
// (offsets before undoubling).
#include "intake/Intake.h"
#include "station/Options.h"

namespace aerotrace {
namespace {

constexpr char kEscape = 0x1A;
constexpr std::size_t kTagBytes = 6;
constexpr std::size_t kLevelBytes = 1;

}  // namespace

std::size_t Intake::cutBinaryFrame(std::string_view buf, TrxString& rx, bool fromNetwork,
                                   bool atEnd) {
    const std::size_t length = buf.size();
    // The first escape that has a type byte after it; without one only the last byte
    // stays, since it may be the escape of a frame still arriving.
    const std::size_t p = length < 2 ? std::string_view::npos : buf.find(kEscape);
    if (p == std::string_view::npos || p + 1 >= length) return length == 0 ? 0 : length - 1;

    const char type = buf[p + 1];
    std::size_t frameBytes = 0;
    if (type == '2')
        frameBytes = 7;
    else if (type == '3')
        frameBytes = 14;
    else
        return p + 1;  // not a frame we cut: skip its escape

    // Undouble tag, level and frame bytes into one fixed record.
    uint8_t body[kTagBytes + kLevelBytes + 14];
    const std::size_t bodyLength = kTagBytes + kLevelBytes + frameBytes;
    std::size_t at = p + 2;
    for (std::size_t i = 0; i < bodyLength; ++i) {
        // A frame still arriving: drop the junk before it and wait for the rest.
        if (at >= length) return atEnd ? length : p;
        if (buf[at] == kEscape) {
            if (at + 1 >= length) return atEnd ? length : p;
            // A lone escape inside the frame: the frame is broken off, and that escape
            // starts the next one.
            if (buf[at + 1] != kEscape) return at;
            ++at;
        }
        body[i] = uint8_t(buf[at]);
        ++at;
    }

    RawFrame& frame = frame_;
    frame = RawFrame{};
    frame.fromNetwork = fromNetwork ? 1 : 0;
    uint64_t ticks = 0;
    for (std::size_t i = 0; i < kTagBytes; ++i) ticks = (ticks << 8) | body[i];
    // A tag of 0 is no time: stations that serve the binary form send it for frames that
    // reached them without one. Taken as a time it would pull zeroTime about and move the
    // frame by up to 2 s; the frame keeps its arrival time instead.
    if (ticks == 0) {
        frame.time = rx.rxTime;
    } else {
        frame.time = TAG2Time(rx, double(ticks) / parts_.options.tagClockHz / kSecondsPerDay);
        StationCounters& counters = parts_.counters;
        if (counters.timeTagSeen < 3) ++counters.timeTagSeen;
    }
    for (std::size_t i = 0; i < frameBytes; ++i) frame.data[i] = body[kTagBytes + kLevelBytes + i];
    getnextframe(frame);
    return at;
}

}  // namespace aerotrace
