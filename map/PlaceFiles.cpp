// Towns ("extra/citys.txt"), airports ("extra/GlobalAirportDatabase_dos.txt") and ground
// radar sites ("ssb1/radarsites.txt").
#include <array>
#include <numbers>

#include "map/MapFiles.h"
#include "map/Projection.h"
#include "map/TextFields.h"
#include "station/LineReader.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// Fills the town, airport and radar site lists in lists_ from text files, one record per accepted
// line, until the file ends or the list is full. Unusable lines are skipped, but in the airport
// and radar site files a bad number ends the loading, and the records entered so far stay.
// LoadPorts also rebuilds the station's portMap, so airport list and index describe the same file.
// FindAirport searches that list, and its result is an index that holds only until the next
// LoadPorts.
constexpr double kRadians = std::numbers::pi / 180.0;

// Does not wrap its input, so a longitude of 270 stays 270 degrees, in radians.
MapPoint pointAt(double longitudeDeg, double latitudeDeg) {
    MapPoint p;
    p.longitude = longitudeDeg * kRadians;
    p.latitude = latitudeDeg * kRadians;
    sincos(p);
    return p;
}

// The sign is left to the caller, which knows the hemisphere letter: 47, 27, 30 gives 47.4583. On
// failure out is unchanged.
bool degreesOf(std::string_view d, std::string_view m, std::string_view s, double& out) {
    int degrees = 0, minutes = 0, seconds = 0;
    if (!readIntField(d, degrees) || !readIntField(m, minutes) || !readIntField(s, seconds))
        return false;
    out = degrees + minutes / 60.0 + seconds / 3600.0;
    return true;
}

// Cuts a line at its separators into at most fields.size() fields; the last one runs to the
// end of the line. Returns the number of fields.
template <std::size_t N>
std::size_t splitFields(std::string_view line, char separator,
                        std::array<std::string_view, N>& fields) {
    std::size_t n = 0;
    // Stops one short of N so that the rest of the line always has a field: with N = 2, "a:b:c"
    // gives "a" and "b:c".
    while (n + 1 < N) {
        const std::size_t at = line.find(separator);
        if (at == line.npos) break;
        fields[n++] = line.substr(0, at);
        line.remove_prefix(at + 1);
    }
    // The fields are views into the caller's line and hold only as long as its text. Entries past
    // the returned count keep what an earlier call left there.
    fields[n++] = line;
    return n;
}

}  // namespace

void MapFiles::LoadTowns() {
    // The file gives populations in millions, so the threshold is scaled to match.
    const double threshold = townPopulationThreshold(station_.view.options.townSize) / 1'000'000.0;
    auto& towns = lists_.towns;
    // Cleared before the file is opened, so a missing file leaves no towns.
    towns.clear();
    std::optional<LineReader> in = openText("extra/citys.txt");
    if (!in) return;
    std::string_view line;
    while (towns.size() < towns.capacity() && in->next(line)) {
        if (line.empty()) continue;
        if (line.front() == '%') break;  // the end of the town list
        if (line.front() < 'A' || line.front() > 'Z') continue;
        std::string_view rest = line.substr(1);
        double longitude = 0, latitude = 0, population3 = 0, population4 = 0;
        if (!readReal(rest, longitude) || !readReal(rest, latitude) ||
            !readReal(rest, population3) || !readReal(rest, population4))
            continue;
        // Written as a negated comparison so that NaN is rejected too.
        if (!(population4 >= threshold)) continue;
        if (longitude < -180 || longitude > 180 || latitude < -90 || latitude > 90) continue;
        TownRecord* town = towns.append();
        town->townClass = line.front();
        // populationA becomes the larger of the two figures, with 0.1 in place of a zero first
        // one: 0 and 0.05 give 0.1, 0 and 2.5 give 2.5.
        town->populationA = population3 == 0 ? 0.1 : population3;
        if (population4 > town->populationA) town->populationA = population4;
        town->populationB = population4;
        town->point = pointAt(longitude, latitude);
        // The name: the first run of characters from blank to "z" after the numbers.
        std::size_t start = 0;
        while (start < rest.size() && (rest[start] < ' ' || rest[start] > 'z')) ++start;
        // A control character or a byte beyond "z" ends the name; if nothing printable follows the
        // numbers, the name is empty.
        std::size_t end = start;
        while (end < rest.size() && rest[end] >= ' ' && rest[end] <= 'z') ++end;
        town->name = rest.substr(start, end - start);
    }
    station_.memo1.add(std::to_string(towns.size()) + " Towns loaded");
}

// Returns the number of airports, or -1 when the file does not open; in that case the old airports
// and index are kept.
int MapFiles::LoadPorts(const std::string& file) {
    TPortMap& index = station_.portMap;
    auto& airports = lists_.airports;
    std::optional<LineReader> in = openText(file);
    if (!in) return -1;
    index.Clear();
    airports.clear();
    // Runways and ILS entries sit with the airports just cleared, so their counts restart and
    // their files must be loaded after this one.
    lists_.runwayCount = 0;
    lists_.ilsCount = 0;
    std::string_view line;
    std::array<std::string_view, 14> fields;
    while (!airports.full() && in->next(line)) {
        // An airport line needs at least 13 colons; further ones stay in the last field.
        if (splitFields(line, ':', fields) != fields.size()) continue;  // no airport line
        double latitude = 0, longitude = 0;
        int altitude = 0;
        if (!degreesOf(fields[5], fields[6], fields[7], latitude) ||
            !degreesOf(fields[9], fields[10], fields[11], longitude) ||
            !readIntField(fields[13], altitude)) {
            // A field that is no number ends the file's loading.
            station_.memo1.add("###load error: " + file + ": no number in \"" +
                               std::string(line.substr(0, 80)) + "\"");
            break;
        }
        if (latitude == 0) continue;  // position unknown
        if (fields[8] == "S") latitude = -latitude;
        // The two tests differ: only "S" makes a latitude negative, but anything except "E" makes
        // a longitude negative.
        if (fields[12] != "E") longitude = -longitude;
        AirportRecord* airport = airports.append();
        airport->icao = fields[0];
        airport->iata = fields[1];
        airport->name = fields[2];
        airport->city = fields[3];
        airport->country = fields[4];
        airport->position = pointAt(longitude, latitude);
        airport->position.visible = true;
        airport->altitude = altitude;
        // The airport stays listed even when Mark returns false. For example, 50 N 10 E and 50 N
        // 100 E fold to the same cell, so the second one is reported here.
        if (!index.Mark(longitude, latitude))
            station_.memo1.add("##Airport" + std::string(airport->name.view()));
    }
    station_.memo1.add(std::to_string(airports.size()) + " Airports loaded");
    return int(airports.size());
}

// A linear search returning the first match, or -1 when there is none.
int MapFiles::FindAirport(std::string_view icao) const {
    const auto& airports = lists_.airports;
    for (std::size_t i = 0; i < airports.size(); ++i)
        if (airports[i].icao == icao) return int(i);
    return -1;
}

void MapFiles::LoadIFF() {
    auto& sites = lists_.radarSites;
    sites.clear();
    const std::string file = "ssb1/radarsites.txt";
    std::optional<LineReader> in = openText(file);
    if (!in) return;
    std::string_view line;
    in->next(line);  // the column titles
    std::array<std::string_view, 5> fields;
    while (!sites.full() && in->next(line)) {
        if (line.empty()) continue;
        // Name, latitude and longitude are fields 0, 2 and 3. The fifth field takes any surplus
        // text, so it cannot run into the longitude.
        if (splitFields(line, '\t', fields) < 4) continue;
        double latitude = 0, longitude = 0;
        // Longitudes may be given as -180 to 180 or as 0 to 360 east.
        if (!realField(fields[2], latitude) || !realField(fields[3], longitude) || latitude < -90 ||
            latitude > 90 || longitude < -180 || longitude > 360) {
            station_.memo1.add("###load error: " + file + ": no position in \"" +
                               std::string(line.substr(0, 80)) + "\"");
            break;
        }
        RadarSite* site = sites.append();
        site->name = fields[0];
        site->position = pointAt(longitude, latitude);
        site->position.visible = true;
    }
    station_.memo1.add(std::to_string(sites.size()) + " Groundsites loaded");
}

}  // namespace aerotrace
