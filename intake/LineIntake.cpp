// The lines of a recording into the serial intake. A recorded line is what the decoder sent
// between two line ends; nearly every one is one whole text frame, which is taken into the
// ring at once instead of being appended to the buffer and cut out of it again. Any other
// line goes the decoder's way, with its CR LF, so both ways give the same frames, times,
// counts and buffer.
#include "intake/Intake.h"
#include "persist/Logs.h"
#include "station/Options.h"

namespace aerotrace {
namespace {

constexpr std::size_t kTagDigits = 12;
constexpr std::size_t kShortDigits = 14;
constexpr std::size_t kLongDigits = 28;
constexpr uint8_t kBreaks = 0x80;

// The cutter's value of every character that can stand in the digits of a frame (0 for
// those that are no hexadecimal digit, as the cutter reads them), kBreaks for the
// characters that end or break a frame there.
constexpr auto kDigitValues = [] {
    std::array<uint8_t, 256> values = kHexValues;
    for (const char c : {'*', '@', ';', '\r', '\n'})
        values[static_cast<unsigned char>(c)] = kBreaks;
    return values;
}();

// The frame's digits as its bytes, as the cutter reads them; false when one of them breaks
// the frame. The count is fixed, so the loop is laid out in full.
template <std::size_t kDigits>
bool readDigits(const char* d, uint8_t* bytes) {
    uint8_t seen = 0;
#pragma GCC unroll 14
    for (std::size_t i = 0; i < kDigits / 2; ++i) {
        const uint8_t high = kDigitValues[static_cast<unsigned char>(d[2 * i])];
        const uint8_t low = kDigitValues[static_cast<unsigned char>(d[2 * i + 1])];
        seen |= high | low;
        bytes[i] = uint8_t(high << 4 | low);
    }
    return !(seen & kBreaks);
}

}  // namespace

CutResult Intake::serialLineArrived(std::string_view line) {
    if (takeFrameLine(line)) return CutResult::AllCut;
    lineChunk_.assign(line);
    lineChunk_ += "\r\n";
    return serialChunkArrived(lineChunk_);
}

bool Intake::takeFrameLine(std::string_view line) {
    // The cutter's state must not matter: no marker waits in the buffer, nothing dropped
    // waits to be said, no log wants the chunk, and the ring has room.
    TrxString& rx = serialRx;
    const std::size_t size = line.size();
    if (size < 2 + kShortDigits || line[size - 1] != ';') return false;
    const bool tagged = line[0] == '@';
    if (!tagged && line[0] != '*') return false;
    const std::size_t digitsAt = tagged ? 1 + kTagDigits : 1;
    const std::size_t digits = size - digitsAt - 1;
    if (digits != kShortDigits && digits != kLongDigits) return false;
    if (serialBinary() || rx.unreportedDrop != 0 || parts_.logs.serialOn() || ringFull() ||
        rx.text.find_first_of("*@") != std::string::npos)
        return false;

    RawFrame& frame = frame_;
    frame = RawFrame{};
    const char* d = line.data() + digitsAt;
    const bool whole = digits == kShortDigits ? readDigits<kShortDigits>(d, frame.data)
                                              : readDigits<kLongDigits>(d, frame.data);
    if (!whole) return false;
    if (tagged) {
        uint8_t seen = 0;
        for (std::size_t i = 1; i < digitsAt; ++i)
            seen |= kDigitValues[static_cast<unsigned char>(line[i])];
        if (seen & kBreaks) return false;
    }

    // What the decoder's way leaves: the frame in the ring, the line end's LF in the buffer.
    stampArrival(rx);
    frame.time = rx.rxTime;
    if (tagged) {
        frame.time = GetZeitmarke(rx, line.substr(1, 6), line.substr(7, 6));
        StationCounters& counters = parts_.counters;
        if (counters.timeTagSeen < 3) ++counters.timeTagSeen;
    }
    getnextframe(frame);
    rx.text.assign(1, '\n');
    return true;
}

}  // namespace aerotrace
