// Outline text files ("*pts.txt", "extra/world1.txt"), binary borders ("*_borders.map") and
// state names ("*_states.txt").
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "map/MapFiles.h"
#include "map/Projection.h"
#include "map/TextFields.h"
#include "station/LineReader.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// Reads coastline, border and state name files into two lists shared through lists_: points go to
// DetailedOutline, names with their positions to StateLabels. A default MapPoint among the points
// is a break that lifts the pen between polylines. LoadMap, LoadBigMap and LoadStates add to what
// the lists already hold and clear nothing. loadWorldOutline borrows both lists as work space for
// LoadMap, copies the points to WorldOutline and empties them again, so outlines loaded before it
// are lost.
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kMetresPerArcMinute = 1852.0;

// Brings v into [-half, half] by steps of 2 * half.
double wrapInto(double v, double half) {
    // Values already in range skip the division, so 180 and -180 both stay as they are. For half =
    // 180, 190 gives -170, and 540 leaves the remainder 180.
    const double period = 2 * half;
    if (v > half || v < -half) {
        v = std::fmod(v, period);
        if (v > half) v -= period;
        if (v < -half) v += period;
    }
    return v;
}

MapPoint pointAt(double longitudeDeg, double latitudeDeg) {
    MapPoint p;
    p.longitude = wrapInto(longitudeDeg, 180) * kRadians;
    p.latitude = wrapInto(latitudeDeg, 90) * kRadians;
    sincos(p);
    return p;
}

// The great-circle angle between two points, radians.
double arcBetween(const MapPoint& a, const MapPoint& b) {
    const double c =
        a.sinLat * b.sinLat + a.cosLat * b.cosLat * std::cos(a.longitude - b.longitude);
    // Rounding can push c just past 1 for two nearly equal points, and acos would then return NaN.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// A 16-bit angle word as degrees in (-180, 180].
double wordDegrees(uint16_t word) {
    // 65535 is the full circle: 32767 gives about 179.997, while 32768 gives about 180.003 and
    // becomes -179.997.
    double degrees = word / 65535.0 * 360.0;
    if (degrees > 180) degrees -= 360;
    return degrees;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : upper) c = char(std::toupper((unsigned char)c));
    return upper;
}

}  // namespace

// Returns false only when the file does not open; a full point list ends the reading early but
// still returns true.
bool MapFiles::LoadMap(const std::string& file) {
    std::optional<LineReader> in = openText(file);
    if (!in) return false;
    std::string_view line;
    std::string name;
    if (in->next(line))
        for (char c : line)
            if (c != '\r' && c != '\n' && c != ' ') name += c;
    station_.memo1.add("load " + file + " : " + name);
    // The name from the first line, stripped of blanks, selects how the coordinates below are
    // converted.
    const bool polar = name == "antarctica" || name == "heard_island";
    const bool stretch = name == "world_coastlines";

    // Stays null until the first coordinate line that finds room in StateLabels, so a file adds at
    // most one label.
    TLandKoordinaten* label = nullptr;
    bool seenHeader = false;    // coordinate lines before the first header are dropped
    bool polylineOpen = false;  // between a header and its END
    int coordinatesInLine = 0;  // coordinate lines since the header
    MapPoint reference;         // the polyline's first coordinate line
    bool full = false;
    while (!full && in->next(line)) {
        if (line.empty()) continue;
        const char kind = line.front();
        if (kind >= '1' && kind <= '9') {
            seenHeader = true;
            polylineOpen = true;
            coordinatesInLine = 0;
            // This break keeps the new polyline from being joined to the one before it.
            full = !storeOutlinePoint(MapPoint{}, file);
            continue;
        }
        if (kind == 'E') {
            full = !storeOutlinePoint(MapPoint{}, file);
            // The first END after a header closes that polyline; an END with no header in between
            // ends the file.
            if (!polylineOpen) break;  // the final END
            polylineOpen = false;
            continue;
        }
        if (kind != ' ' && kind != '/') continue;  // no line of this format
        if (!seenHeader) continue;
        // The first character only marks the line type, and the numbers follow it.
        std::string_view rest = line.substr(1);
        double x = 0, y = 0;
        // Skipped before the counter goes up, so if the first line of a polyline is damaged, the
        // next readable one becomes the reference.
        if (!readReal(rest, x) || !readReal(rest, y)) continue;  // a damaged coordinate line
        double longitude = x, latitude = y;
        if (polar) {
            // Metres in a plane about the South Pole.
            const double a = x / kMetresPerArcMinute / 60;
            // a and b are degrees of arc from the pole. With x = 0 and y = 1111200, b is 600
            // arc-minutes or 10 degrees, which gives longitude 0 and latitude -80.
            const double b = y / kMetresPerArcMinute / 60;
            longitude = b == 0 ? 90 : std::atan2(a, b) * 180 / std::numbers::pi;
            latitude = std::sqrt(a * a + b * b) - 90;
        }
        if (stretch) latitude *= 1.01;
        const MapPoint p = pointAt(longitude, latitude);
        ++coordinatesInLine;
        if (coordinatesInLine == 1) {
            // The reference point anchors the label; the drawn line starts after it.
            reference = p;
            if (!label && lists_.StateLabels.size() < lists_.StateLabels.capacity()) {
                label = lists_.StateLabels.append();
                label->point = p;
                label->name = upperCase(name);
            }
            full = !storeOutlinePoint(MapPoint{}, file);
            continue;
        }
        if (coordinatesInLine == 2 && label) {
            // The label moves to the reference point that lies farthest from the second coordinate
            // line of its polyline; metric holds the largest such arc so far.
            const double arc = arcBetween(reference, p);
            if (arc > label->metric) {
                label->point = reference;
                label->marker = TLandKoordinaten::kMoved;
                label->metric = arc;
            }
        }
        full = !storeOutlinePoint(p, file);
    }
    // The count includes breaks and points that were in the list before this file.
    station_.memo1.add(std::to_string(lists_.DetailedOutline.size()) + " points loaded");
    return true;
}

// The file is a plain run of 4-byte records, longitude word then latitude word, with no header.
// Like LoadMap, it returns true even when the list fills up.
bool MapFiles::LoadBigMap(const std::string& file) {
    const std::string path = resolve(file);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        loadWarning(path);
        return false;
    }
    unsigned char buffer[65536];
    std::size_t kept = 0;  // bytes of an unfinished record carried to the next read
    bool full = false;
    // At most 3 bytes are carried over between reads, so there is always room for more and a read
    // of 0 bytes means end of file or an error. An unfinished record at the end is dropped.
    for (std::size_t n;
         !full && (n = std::fread(buffer + kept, 1, sizeof buffer - kept, in)) > 0;) {
        const std::size_t available = kept + n;
        std::size_t at = 0;
        for (; at + 4 <= available; at += 4) {
            // The low byte comes first, whatever the byte order of the machine: bytes 0x00 0x40
            // make 16384, or about 90.001 degrees, which as a latitude is already a break.
            const uint16_t lonWord = uint16_t(buffer[at] | buffer[at + 1] << 8);
            const uint16_t latWord = uint16_t(buffer[at + 2] | buffer[at + 3] << 8);
            const double longitude = wordDegrees(lonWord);
            const double latitude = wordDegrees(latWord);
            MapPoint p;
            // A latitude past a pole is no place: it lifts the pen like a break marker.
            if (std::fabs(latitude) <= 90) {
                p.longitude = longitude * kRadians;
                p.latitude = latitude * kRadians;
                sincos(p);
            }
            // Stores one uniform break value, without leftover coordinates or cached sine and
            // cosine.
            if (p.isBreak()) p = MapPoint{};
            if (!storeOutlinePoint(p, file)) {
                full = true;
                break;
            }
        }
        // After 10 bytes, two records are used and the last 2 bytes move to the front, where the
        // next read continues behind them.
        kept = available - at;
        std::copy(buffer + at, buffer + available, buffer);
    }
    std::fclose(in);
    station_.memo1.add(std::to_string(lists_.DetailedOutline.size()) + " points loaded");
    return true;
}

bool MapFiles::LoadStates(const std::string& file) {
    std::optional<LineReader> in = openText(file);
    if (!in) return false;
    std::string_view line;
    // The result can be ignored: in an empty file the loop's own read fails as well.
    in->next(line);  // a title line
    auto& labels = lists_.StateLabels;
    while (labels.size() < labels.capacity() && in->next(line)) {
        long lonWord = 0, latWord = 0;
        if (!readInt(line, lonWord) || !readInt(line, latWord)) continue;
        // Checked before the narrowing to 16 bits, which would turn 65536 into 0.
        if (lonWord < 0 || lonWord > 65535 || latWord < 0 || latWord > 65535) continue;
        const double latitude = wordDegrees(uint16_t(latWord));
        if (std::fabs(latitude) > 90) continue;
        TLandKoordinaten* label = labels.append();
        label->point.longitude = wordDegrees(uint16_t(lonWord)) * kRadians;
        label->point.latitude = latitude * kRadians;
        sincos(label->point);
        // The two readInt calls have taken the numbers off the front of the line, so what remains
        // is the name.
        std::string name(line);
        std::replace(name.begin(), name.end(), '_', ' ');
        label->name = name;
    }
    return true;
}

void MapFiles::loadWorldOutline() {
    lists_.DetailedOutline.clear();
    lists_.StateLabels.clear();
    outlineFullReported_ = false;
    const std::string file = "extra/world1.txt";
    // If the file does not open, DetailedOutline stays empty, and so does the world outline.
    LoadMap(file);
    PointList& world = lists_.WorldOutline;
    world.clear();
    const auto points = lists_.DetailedOutline.points();
    const std::size_t take = std::min(points.size(), world.capacity());
    for (std::size_t i = 0; i < take; ++i) world.push(points[i]);
    if (take < points.size()) {
        // Cut at the capacity: the last point becomes a break so no line runs on from it.
        world[world.size() - 1] = MapPoint{};
        station_.memo1.add("## world outline cut to " + std::to_string(world.size()) + " points");
    }
    // Only after the copy, because points is a view into DetailedOutline. The label LoadMap made
    // for the world file goes too.
    lists_.DetailedOutline.clear();
    lists_.StateLabels.clear();
    outlineFullReported_ = false;
}

}  // namespace aerotrace
