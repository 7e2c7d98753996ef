// Runway files ("ssb1/*apt.out"), ILS files ("ssb1/*ils.out") and ATS route files
// ("ssb1/*ats.out"). A runway or ILS entry is a "$TYPE=" line after a line naming the
// airport (characters 2-5) and the runway (characters 9-11), followed by coordinate lines.
#include "map/RouteFiles.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "map/MapFiles.h"
#include "map/Projection.h"
#include "map/TextFields.h"
#include "station/LineReader.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Characters first..first+count-1 (1-based) of a line, as far as the line reaches.
std::string_view characters(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

int typeOf(std::string_view typeLine) {
    int type = 0;
    if (!readIntField(characters(typeLine, 7, 2), type)) type = 0;
    return type;
}

// The airports by ICAO code, the first of equal codes winning as FindAirport's search does;
// built once per file instead of a search of the whole list for every runway.
class AirportCodes {
  public:
    explicit AirportCodes(const AirportList& airports) {
        index_.reserve(airports.size());
        for (std::size_t i = 0; i < airports.size(); ++i)
            index_.emplace(std::string(airports[i].icao.view()), int(i));  // keeps the first
    }
    int find(std::string_view icao) const {
        const auto it = index_.find(std::string(icao));
        return it == index_.end() ? -1 : it->second;
    }

  private:
    std::unordered_map<std::string, int> index_;
};

// The runway and ILS files hold blocks: a line naming the airport, a "$TYPE=" line, then
// `Lines` lines. The last line of a block is also the next block's airport line. A block cut
// short by the end of the file is used when at least `needed` of its lines came. A block of
// an airport not in the list, or without a runway designator, is passed over; use gets the
// airport's index, the designator, the type and the lines.
template <std::size_t Lines, typename Use>
void forEachAirportBlock(LineReader& in, std::size_t needed, const AirportList& airports, Use use) {
    const AirportCodes codes(airports);
    std::string airportLine;
    std::array<std::string, Lines> lines;
    std::string_view line;
    while (in.next(line)) {
        if (!line.starts_with("$TYPE=")) {
            airportLine.assign(line);
            continue;
        }
        const int type = typeOf(line);
        std::size_t got = 0;
        while (got < Lines && in.next(line)) lines[got++].assign(line);
        if (got < needed) break;
        for (std::size_t i = got; i < Lines; ++i) lines[i].clear();
        const int airport = codes.find(characters(airportLine, 2, 4));
        const std::string designator(trimmed(characters(airportLine, 9, 3)));
        if (airport >= 0 && !designator.empty())
            use(std::size_t(airport), designator, type, std::as_const(lines));
        airportLine = lines[Lines - 1];
    }
}

}  // namespace

MapPoint rwkoord(std::string_view text) {
    text = trimmed(text);
    MapPoint p;
    std::size_t split = text.npos;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '+' || text[i] == '-') {
            split = i;
            break;
        }
    if (split == text.npos) return p;
    std::string_view first = text.substr(0, split), second = text.substr(split);
    if (second.starts_with("+-")) second.remove_prefix(1);
    double latitude = 0, longitude = 0;
    if (!realField(first, latitude) || !realField(second, longitude)) return p;
    if (latitude < -90 || latitude > 90 || longitude < -360 || longitude > 360) return p;
    p.latitude = latitude * kRadians;
    p.longitude = longitude * kRadians;
    sincos(p);
    p.visible = true;
    return p;
}

void MapFiles::Load_apt_out(const std::string& file) {
    std::optional<LineReader> in = openText(file);
    if (!in) return;
    int count = 0;
    // Both ends of the runway, then a line not used.
    forEachAirportBlock<3>(
        *in, 2, lists_.airports,
        [&](std::size_t airport, const std::string& designator, int type, const auto& lines) {
            for (RunwaySlot& slot : lists_.airports[airport].runways) {
                if (!slot.free()) continue;
                slot.designator = designator;
                slot.endA = rwkoord(lines[0]);
                slot.endB = rwkoord(lines[1]);
                slot.type = type;
                ++count;
                break;  // with no free slot the runway is dropped
            }
        });
    lists_.runwayCount += count;
    station_.memo1.add(std::to_string(count) + " runways loaded");
}

void MapFiles::Load_ils_out(const std::string& file) {
    std::optional<LineReader> in = openText(file);
    if (!in) return;
    int count = 0;
    // Three groups of two points and a line not used.
    forEachAirportBlock<9>(
        *in, 9, lists_.airports,
        [&](std::size_t airport, const std::string& designator, int type, const auto& lines) {
            for (IlsSlot& slot : lists_.airports.ils(airport)) {
                if (!slot.free()) continue;
                slot.designator = designator;
                slot.type = type;
                for (int group = 0; group < 3; ++group)
                    for (int pair = 0; pair < 2; ++pair)
                        slot.points[group * 2 + pair] =
                            rwkoord(lines[std::size_t(group * 3 + pair)]);
                ++count;
                break;
            }
        });
    lists_.ilsCount += count;
    station_.memo1.add(std::to_string(count) + " ILS loaded");
}

void MapFiles::Load_ats_out(const std::string& file, bool first) {
    PointList& ats = lists_.AtsPoints;
    if (first) ats.clear();
    std::optional<LineReader> in = openText(file);
    if (!in) return;
    // A line is stored once the next one shows that the file goes on after it.
    std::string pending;
    bool havePending = false;
    std::string_view line;
    while (ats.size() < MapLists::kAtsStopCount && in->next(line)) {
        if (havePending) {
            ats.push(pending == "-1" ? MapPoint{} : rwkoord(pending));
            havePending = false;
            if (ats.size() >= MapLists::kAtsStopCount) break;
        }
        if (line.empty() || line.front() == ';' || line.front() == '$' || line.front() == '{')
            continue;
        pending.assign(trimmed(line));
        havePending = true;
    }
    station_.memo1.add(std::to_string(ats.size()) + " ATS-points loaded");
}

void MapFiles::load_all_apt_out() {
    for (const std::string& file : matchingFiles(station_.programFolder + "ssb1", "apt.out"))
        Load_apt_out(file);
}

void MapFiles::load_all_ils_out() {
    for (const std::string& file : matchingFiles(station_.programFolder + "ssb1", "ils.out"))
        Load_ils_out(file);
}

void MapFiles::load_all_ats_out() {
    bool first = true;
    for (const std::string& file : matchingFiles(station_.programFolder + "ssb1", "ats.out")) {
        Load_ats_out(file, first);
        first = false;
    }
}

}  // namespace aerotrace
