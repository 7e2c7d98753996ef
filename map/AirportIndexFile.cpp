#include "map/AirportIndexFile.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "station/LineReader.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

constexpr int kMaxAirports = 6000;

bool toInt(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool toDegrees(std::string_view d, std::string_view m, std::string_view s, double& out) {
    int degrees = 0, minutes = 0, seconds = 0;
    if (!toInt(d, degrees) || !toInt(m, minutes) || !toInt(s, seconds)) return false;
    out = degrees + minutes / 60.0 + seconds / 3600.0;
    return true;
}

}  // namespace

int LoadAirportIndex(Station& station, const std::string& path) {
    LineReader in(path);
    if (!in.isOpen()) return -1;
    station.portMap.Clear();
    int count = 0;
    std::string_view line;
    std::vector<std::string_view> fields;
    while (count < kMaxAirports && in.next(line)) {
        fields.clear();
        std::string_view rest = line;
        for (std::size_t at; fields.size() < 13 && (at = rest.find(':')) != rest.npos;) {
            fields.push_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        fields.push_back(rest);
        if (fields.size() != 14) continue;  // not an airport line
        double latitude = 0, longitude = 0;
        // A field that is no number ends the file's loading.
        if (!toDegrees(fields[5], fields[6], fields[7], latitude) ||
            !toDegrees(fields[9], fields[10], fields[11], longitude)) {
            station.memo1.add("###load error: " + path);
            break;
        }
        if (latitude == 0) continue;  // position unknown
        if (fields[8] == "S") latitude = -latitude;
        if (fields[12] != "E") longitude = -longitude;
        if (!station.portMap.Mark(longitude, latitude))
            station.memo1.add("##Airport" + std::string(fields[2].substr(0, 31)));
        ++count;
    }
    station.memo1.add(std::to_string(count) + " Airports loaded");
    return count;
}

}  // namespace aerotrace
