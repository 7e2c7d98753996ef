#pragma once
// Captions and gauges the core sets and the main window shows.
#include <string>

namespace aerotrace {

struct StatusTexts {
    std::string label3;         // "U-signal = ...mV"
    std::string label6;         // "U-ref = ...mV"
    std::string timeKorrLabel;  // count of time-tag re-synchronisations
    int timeGauge = 0;          // deviation of the tag clock in 1/50 s, -150..150
};

}  // namespace aerotrace
