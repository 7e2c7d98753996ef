#pragma once
// Captions and gauges the core sets and the main window shows.
#include <string>

namespace aerotrace {

struct StatusTexts {
    std::string label3;         // "U-signal = ...mV"
    std::string label6;         // "U-ref = ...mV"
    std::string timeKorrLabel;  // count of time-tag re-synchronisations
    int timeGauge = 0;          // deviation of the tag clock in 1/50 s, -150..150

    // Set by the main cycle.
    std::string label8;        // "Status: " + "Heartbeat " / "Time-TAG "
    std::string label5;        // "Framerate:  ... Frames/min"
    std::string label1;        // "Data-Quality: ... %"
    std::string timeLabel;     // "Time: hh:nn:ss"
    std::string statusPanel3;  // frame rate, as label5
    std::string statusPanel4;  // clock, as timeLabel
    std::string statusPanel5;  // "Watchlist:" text of the aircraft check
};

}  // namespace aerotrace
