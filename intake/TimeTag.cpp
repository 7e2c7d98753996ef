// Decoder time tags to local time. The decoder counts ticks of its tag clock (tagClockHz);
// zeroTime is the local time of tick 0, kept so that tag times follow the arrival times.
#include <cmath>

#include "intake/Intake.h"
#include "persist/Logs.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/StatusTexts.h"

namespace aerotrace {
namespace {

constexpr DayTime kTolerance = 2 * kOneSecond;
constexpr int kGaugeSpan = 150;  // the gauge shows +-3 s in 1/50 s

// The value of six hexadecimal digits; false when any is no hexadecimal digit.
bool hexHalf(std::string_view digits, uint32_t& value) {
    if (digits.size() != 6) return false;
    value = 0;
    for (char c : digits) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
        value = value * 16 + uint32_t(Intake::asc2int(c));
    }
    return true;
}

}  // namespace

DayTime Intake::GetZeitmarke(TrxString& rx, std::string_view high, std::string_view low) {
    uint32_t highValue = 0, lowValue = 0;
    if (!hexHalf(high, highValue)) {
        parts_.logs.Elog("GetZeitmarke H:>>" + std::string(high) + "<<");
        return rx.rxTime;
    }
    if (!hexHalf(low, lowValue)) {
        parts_.logs.Elog("GetZeitmarke L:>>" + std::string(low) + "<<");
        return rx.rxTime;
    }
    const double hz = parts_.options.tagClockHz;
    const double t =
        (highValue / hz / kSecondsPerDay) * 16777216.0 + (lowValue / hz / kSecondsPerDay);
    return TAG2Time(rx, t);
}

DayTime Intake::TAG2Time(TrxString& rx, double t) {
    StatusTexts& status = parts_.status;
    const bool gaugeShown = parts_.options.showTimeGauge;
    if (zeroTime == 0) {
        zeroTime = rx.rxTime - t;
        parts_.memo1.add("initiate 0-time to " + formatDate(zeroTime) + "," +
                         formatTimeMs(zeroTime));
    }
    if (gaugeShown) {
        const double deviation = std::nearbyint((rx.rxTime - (t + zeroTime)) * kSecondsPerDay * 50);
        status.timeGauge = int(std::fmax(-kGaugeSpan, std::fmin(kGaugeSpan, deviation)));
    }
    if (t + zeroTime > rx.rxTime + kTolerance) {
        // The tag clock runs ahead of the arrivals: the decoder was restarted or reset.
        zeroTime = rx.rxTime - t;
        ++zeroTimeCorrections;
        if (gaugeShown) status.timeKorrLabel = std::to_string(zeroTimeCorrections);
        parts_.memo1.add("adjust 0-time to " + formatTimeMs(zeroTime));
    }
    if (t + zeroTime < rx.prevTime - kTolerance) {
        zeroTime = rx.rxTime - t;
        --zeroTimeCorrections;
        if (gaugeShown) status.timeKorrLabel = std::to_string(zeroTimeCorrections);
        parts_.memo1.add("time out of range, fixed");
    }
    return t + zeroTime;
}

}  // namespace aerotrace
