// The text form of a frame: "*" + 14 or 28 hex digits + ";", or "@" + 12 tag digits + 14 or
// 28 hex digits + ";". Anything between frames (line ends, other lines) is skipped.
#include "intake/Intake.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

constexpr std::size_t kTagDigits = 12;    // two halves of a 48-bit tick count, high first
constexpr std::size_t kShortDigits = 14;  // 7 bytes
constexpr std::size_t kLongDigits = 28;   // 14 bytes

}  // namespace

std::size_t Intake::cutTextFrame(std::string_view buf, TrxString& rx, bool fromNetwork,
                                 bool atEnd) {
    const std::size_t length = buf.size();
    if (length == 0) return 0;

    // The first marker; without one the scan stops at the last character, which stays.
    std::size_t p = buf.find_first_of("*@");
    if (p == std::string_view::npos) p = length - 1;
    const char marker = buf[p];
    const bool tagged = marker == '@';
    const std::size_t tagLength = tagged ? kTagDigits : 0;

    // How much must follow the marker before it is read: while running, room for the
    // longest frame of its kind; at the end, room for the shortest.
    const std::size_t needed = tagLength + (atEnd ? kShortDigits : kLongDigits) + 1;
    const std::size_t following = length - p - 1;
    if ((marker != '*' && !tagged) || following < needed) return p;

    RawFrame& frame = frame_;
    frame = RawFrame{};
    frame.time = rx.rxTime;
    frame.fromNetwork = fromNetwork ? 1 : 0;
    if (tagged) {
        frame.time = GetZeitmarke(rx, buf.substr(p + 1, 6), buf.substr(p + 7, 6));
        StationCounters& counters = station_.counters;
        if (counters.timeTagSeen < 3) ++counters.timeTagSeen;
    }
    const std::size_t q = p + tagLength;  // the last character before the frame's digits

    auto endsAt = [&](std::size_t digits) {
        const std::size_t end = q + digits + 1;
        return end < length && buf[end] == ';';
    };
    std::size_t digits = 0;
    if (endsAt(kShortDigits))
        digits = kShortDigits;
    else if (endsAt(kLongDigits))
        digits = kLongDigits;
    else
        return q + 1;  // no frame of either length: skip the marker (and the tag)

    for (std::size_t i = 0; i < digits / 2; ++i)
        frame.data[i] = uint8_t(16 * asc2int(buf[q + 1 + 2 * i]) + asc2int(buf[q + 2 + 2 * i]));
    getnextframe(frame);
    return q + digits + 2;
}

}  // namespace aerotrace
