#pragma once
// What the value labels of the "GPS Data" window show of the fix, each text with its colour.
#include <cstdint>
#include <string>

#include "gps/GpsFix.h"
#include "map/ViewOptions.h"

namespace aerotrace {

// Colours of the labels, 0x00BBGGRR.
inline constexpr uint32_t kLabelBlack = 0x000000;
inline constexpr uint32_t kLabelGray = 0x808080;
inline constexpr uint32_t kLabelRed = 0x0000FF;
inline constexpr uint32_t kLabelPurple = 0x800080;
inline constexpr uint32_t kLabelGreen = 0x008000;

struct GpsLabelText {
    std::string text;  // 8-bit; the degree sign is Latin-1
    uint32_t colour = kLabelBlack;
    bool operator==(const GpsLabelText&) const = default;
};

struct GpsTexts {
    GpsLabelText LatLabel, LongLabel, AltLabel, SpeedLabel, DirLabel, FixLabel, QualLabel, SatLabel,
        PDOPLabel, HDOPLabel, VDOPLabel, TimeLabel, dateLabel, ValidLabel;
};

// The labels for a fix, its coordinates in the chosen format.
GpsTexts gpsTexts(const GpsFix& fix, CoordinateFormat format);

}  // namespace aerotrace
