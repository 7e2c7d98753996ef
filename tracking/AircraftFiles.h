#pragma once
// The aircraft database's files below the program folder. The database reads them and adds to
// the list of unknown aircraft; the aircraft manager edits the user's two lists and fetches a
// new main file: both name the same files through these.
namespace aerotrace {

inline constexpr const char* kMainAircraftFile = "extra/icao24plus.txt";
// The user's list of known aircraft, whose entries take precedence over the main file.
inline constexpr const char* kKnownAircraftFile = "extra/icao24plus1.txt";
// Every address heard that the database does not know.
inline constexpr const char* kUnknownAircraftFile = "extra/airframesunknown.txt";

}  // namespace aerotrace
