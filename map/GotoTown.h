#pragma once
// What the "goto Town or Airport" window does, without the window: the names its two lists
// offer, the jump when a typed or picked text equals a whole name, and "go back" to where the
// map stood when the window was opened.
#include <string>
#include <string_view>
#include <vector>

#include "map/MapLists.h"
#include "map/ViewOptions.h"

namespace aerotrace {

class Station;

// The text an airport is listed under: its name, ICAO code, IATA code ("N/A" shown as "-")
// or nothing, by the airport-name option.
std::string airportLabel(const AirportRecord& airport, AirportNames option);

class GotoTown {
  public:
    // Remembers the map centre of this moment.
    explicit GotoTown(Station& station);

    // The town names (without blanks around them) in list order, and the airport labels but
    // "-"; only those whose first characters equal the filter in upper case. The window's
    // lists sort them.
    std::vector<std::string> townNames(std::string_view filter = {}) const;
    std::vector<std::string> airportLabels(std::string_view filter = {}) const;

    // The text of the town / airport box changed: the map goes to the first entry whose name
    // equals the text in upper case. False while none matches in full.
    bool townTextChanged(std::string_view text);
    bool portTextChanged(std::string_view text);
    // "go back": to the centre remembered at the start.
    void Button2Click();

    double rememberedLatitude() const { return latitude_; }
    double rememberedLongitude() const { return longitude_; }

  private:
    Station& station_;
    double latitude_;   // radians
    double longitude_;  // radians
};

}  // namespace aerotrace
