// The text form of a frame: "*" + 14 or 28 hex digits + ";", or "@" + 12 tag digits + 14 or
// 28 hex digits + ";". Anything between frames (line ends, other lines) is skipped.
//
// A frame is cut as soon as its ";" has arrived, so it takes the time of the chunk that
// completed it, however long the stream then stays quiet. A frame never spans a line end
// or another marker: where one of these (or a ";" out of place) stands in place of a digit,
// the frame is broken and only its marker (and tag) is skipped, so the next frame is cut
// as soon as it is complete too.
#include "intake/Intake.h"
#include "station/Options.h"

namespace aerotrace {
namespace {

constexpr std::size_t kTagDigits = 12;    // two halves of a 48-bit tick count, high first
constexpr std::size_t kShortDigits = 14;  // 7 bytes
constexpr std::size_t kLongDigits = 28;   // 14 bytes

// The characters that start a frame, and those that end or break one.
constexpr auto kMarkers = [] {
    std::array<bool, 256> is{};
    is['*'] = is['@'] = true;
    return is;
}();
constexpr auto kFrameBreaks = [] {
    std::array<bool, 256> is{};
    is['*'] = is['@'] = is[';'] = is['\r'] = is['\n'] = true;
    return is;
}();

std::size_t findMarker(std::string_view buf) {
    for (std::size_t i = 0; i < buf.size(); ++i)
        if (kMarkers[static_cast<unsigned char>(buf[i])]) return i;
    return std::string_view::npos;
}

// The first position in [from, to) holding a character that ends or breaks a frame; `to`
// when there is none.
std::size_t findBreak(std::string_view buf, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (kFrameBreaks[static_cast<unsigned char>(buf[i])]) return i;
    return to;
}

}  // namespace

std::size_t Intake::cutTextFrame(std::string_view buf, TrxString& rx, bool fromNetwork,
                                 bool /*atEnd*/) {
    const std::size_t length = buf.size();
    if (length == 0) return 0;

    // The first marker; without one the scan stops at the last character, which stays.
    const std::size_t p = findMarker(buf);
    if (p == std::string_view::npos) return length - 1;
    const bool tagged = buf[p] == '@';
    const std::size_t q = p + (tagged ? kTagDigits : 0);  // the last character before the digits
    const std::size_t shortEnd = q + kShortDigits + 1;    // where the ";" of each length stands
    const std::size_t longEnd = q + kLongDigits + 1;

    // Everything up to the longest frame's ";" that has arrived decides the frame.
    const std::size_t arrived = std::min(length, longEnd + 1);
    const std::size_t stop = findBreak(buf, p + 1, arrived);
    if (stop == arrived && arrived < longEnd + 1)
        return p;  // still arriving: drop what precedes it and wait for the rest
    std::size_t digits = 0;
    if (stop == shortEnd && buf[stop] == ';')
        digits = kShortDigits;
    else if (stop == longEnd && buf[stop] == ';')
        digits = kLongDigits;
    else if (stop <= q)
        return p + 1;  // the tag itself is broken: skip the marker

    // The tag counts whether or not a frame follows it.
    RawFrame& frame = frame_;
    frame = RawFrame{};
    frame.time = rx.rxTime;
    frame.fromNetwork = fromNetwork ? 1 : 0;
    if (tagged) {
        frame.time = GetZeitmarke(rx, buf.substr(p + 1, 6), buf.substr(p + 7, 6));
        StationCounters& counters = parts_.counters;
        if (counters.timeTagSeen < 3) ++counters.timeTagSeen;
    }
    if (digits == 0) return q + 1;  // no frame of either length: skip the marker and the tag

    for (std::size_t i = 0; i < digits / 2; ++i)
        frame.data[i] = uint8_t(16 * asc2int(buf[q + 1 + 2 * i]) + asc2int(buf[q + 2 + 2 * i]));
    getnextframe(frame);
    return q + digits + 2;
}

}  // namespace aerotrace
