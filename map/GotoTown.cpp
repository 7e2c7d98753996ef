/*
 * Finds towns and airports by name in the station's map lists and moves the map view to them.
 * Names and typed text are compared through key(), so case and surrounding blanks make no
 * difference. Airports are compared by the label the current airport-name option gives, read anew
 * on each call, so the offered labels and the accepted text stay in step. Positions are kept in
 * radians and converted to degrees for gotoOrt.
 */
#include "map/GotoTown.h"

#include <cctype>
#include <numbers>

#include "station/Station.h"

namespace aerotrace {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Without the blanks around it: the town file's names start with the blank after the
// numbers, which nobody types and which would spoil the box's completion.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Upper case, trimmed.
std::string key(std::string_view text) {
    std::string upper(trimmed(text));
    // toupper is undefined for negative values other than EOF, which bytes above 0x7F would be
    // where char is signed; hence the cast.
    for (char& c : upper) c = char(std::toupper((unsigned char)c));
    return upper;
}

// An empty or blank filter is a prefix of every name, so it selects the whole list.
bool startsWith(std::string_view name, std::string_view filter) {
    return key(name).starts_with(key(filter));
}

}  // namespace

std::string airportLabel(const AirportRecord& airport, AirportNames option) {
    switch (option) {
        case AirportNames::Normal:
            return airport.name.str();
        case AirportNames::Icao:
            return airport.icao.str();
        case AirportNames::Iata:
            return airport.iata == std::string_view("N/A") ? "-" : airport.iata.str();
        case AirportNames::None:
            break;
    }
    return {};
}

GotoTown::GotoTown(Station& station)
    : station_(station), latitude_(station.view.CenterLat), longitude_(station.view.CenterLon) {}

std::vector<std::string> GotoTown::townNames(std::string_view filter) const {
    std::vector<std::string> names;
    for (const TownRecord& town : station_.maps.towns)
        if (startsWith(town.name.view(), filter)) names.emplace_back(trimmed(town.name.view()));
    return names;
}

std::vector<std::string> GotoTown::airportLabels(std::string_view filter) const {
    std::vector<std::string> labels;
    const AirportNames option = station_.view.options.airportNames;
    for (const AirportRecord& airport : station_.maps.airports) {
        std::string label = airportLabel(airport, option);
        // "-" stands for an airport without an IATA code; it names no single airport, so it is
        // neither offered here nor accepted by portTextChanged.
        if (label != "-" && startsWith(label, filter)) labels.push_back(std::move(label));
    }
    return labels;
}

bool GotoTown::townTextChanged(std::string_view text) {
    const std::string wanted = key(text);
    if (wanted.empty()) return false;
    for (const TownRecord& town : station_.maps.towns) {
        // Only a whole name counts, so the map stays put while a longer name is being typed. Of
        // several towns with the same name, the first in the list wins.
        if (key(town.name.view()) != wanted) continue;
        station_.view.gotoOrt(town.point.longitude * kDegrees, town.point.latitude * kDegrees);
        return true;
    }
    return false;
}

bool GotoTown::portTextChanged(std::string_view text) {
    const std::string wanted = key(text);
    // With the option None every label is empty, so without this test an empty box would jump to
    // the first airport.
    if (wanted.empty()) return false;
    const AirportNames option = station_.view.options.airportNames;
    for (const AirportRecord& airport : station_.maps.airports) {
        const std::string label = airportLabel(airport, option);
        if (label == "-" || key(label) != wanted) continue;
        station_.view.gotoOrt(airport.position.longitude * kDegrees,
                              airport.position.latitude * kDegrees);
        return true;
    }
    return false;
}

// The remembered centre is left unchanged, so going back works any number of times.
void GotoTown::Button2Click() {
    station_.view.gotoOrt(longitude_ * kDegrees, latitude_ * kDegrees);
}

}  // namespace aerotrace
