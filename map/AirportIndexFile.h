#pragma once
// Reads an airport file ("extra/GlobalAirportDatabase_dos.txt" form) into the airport
// position index, so surface positions resolve their quadrant by the airports.
//
// One airport per line, fourteen fields separated by ":": ICAO code, IATA code, name, city,
// country, latitude degrees, minutes, seconds, direction (N/S), longitude degrees, minutes,
// seconds, direction (E/W), altitude in feet.
#include <string>

namespace aerotrace {

class Station;

// Loads the airport list from the file and enters every airport into the index; Memo1 gets
// "##Airport" + name for an airport the index cannot tell apart from another, and the count + "
// Airports loaded". Returns the count, or -1 when the file can not be read.
int LoadAirportIndex(Station& station, const std::string& path);

}  // namespace aerotrace
