/*
 * Turns a fix into the texts and colours of the labels, keeping no state between calls. gpsTexts
 * fills a fresh GpsTexts and leaves rounding, DOP grading and the naming of codes to the helpers
 * above it. Where a label is given no colour, the black default of GpsLabelText applies.
 */
#include "gps/GpsTexts.h"

#include <algorithm>
#include <cmath>

#include "map/CoordinateText.h"

namespace aerotrace {

namespace {

// Rounded to the nearest whole number, halves to the even one.
std::string roundedText(double v) {
    // The clamp keeps the value within what long long can hold. 2.5 becomes "2" and 3.5 becomes
    // "4".
    return std::to_string(static_cast<long long>(std::nearbyint(std::clamp(v, -1.0e15, 1.0e15))));
}

std::string twoDigits(int v) {
    return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
}

GpsLabelText dopText(double dop, const char* dimension) {
    // The colour follows the unrounded value: 5.9 shows as "6" but is green, 10.4 shows as "10"
    // but is red.
    const uint32_t colour = dop < 6 ? kLabelGreen : dop <= 10 ? kLabelBlack : kLabelRed;
    return {roundedText(dop) + dimension, colour};
}

GpsLabelText fixText(int32_t mode) {
    switch (mode) {
        case 0:
        case 1:
            return {"no fix", kLabelRed};
        case 2:
            return {"2D", kLabelPurple};
        case 3:
            return {"3D", kLabelBlack};
        default:
            return {std::to_string(mode), kLabelBlack};
    }
}

std::string qualityText(int32_t quality) {
    static const char* const kNames[] = {
        "no fix",    "GPS fix",   "DGPS fix",     "PPS fix",   "Real Time Kinematic",
        "Float RTK", "estimated", "Manual input", "Simulation"};
    // The bounds match the nine names; any other code is shown as its number.
    if (quality >= 0 && quality <= 8) return kNames[quality];
    return std::to_string(quality);
}

}  // namespace

GpsTexts gpsTexts(const GpsFix& fix, CoordinateFormat format) {
    GpsTexts t;
    // Coordinates and altitude keep their last values when the fix is lost, so gray marks them as
    // possibly old.
    const uint32_t position = fix.valid ? kLabelBlack : kLabelGray;
    t.LatLabel = {koordtostr_Grad(fix.latitude, format), position};
    t.LongLabel = {koordtostr_Grad(fix.longitude, format), position};
    t.AltLabel = {roundedText(fix.altitude) + " m", position};
    // Speed and course share one condition: at 1 knot or less both show dashes.
    if (fix.speed > 1) {
        t.SpeedLabel = {roundedText(fix.speed) + " kn"};
        t.DirLabel = {roundedText(fix.course) + kDegreeSign};
    } else {
        t.SpeedLabel = t.DirLabel = {"--"};
    }
    t.FixLabel = fixText(fix.fixMode);
    t.QualLabel = {qualityText(fix.fixQuality)};
    t.SatLabel = {std::to_string(fix.satellitesInUse)};
    t.PDOPLabel = dopText(fix.pdop, "  (3D)");
    t.HDOPLabel = dopText(fix.hdop, "  (2D)");
    t.VDOPLabel = dopText(fix.vdop, "  (1D)");
    t.TimeLabel = {fix.fixTime != 0 ? formatTime(fix.fixTime) : "--"};
    if (fix.fixDate != 0) {
        const CivilTime d = civilTime(fix.fixDate);
        t.dateLabel = {twoDigits(d.day) + ":" + twoDigits(d.month) + ":" + std::to_string(d.year)};
    } else {
        t.dateLabel = {"--"};
    }
    t.ValidLabel =
        fix.valid ? GpsLabelText{"VALID", kLabelBlack} : GpsLabelText{"INVALID", kLabelRed};
    return t;
}

}  // namespace aerotrace
