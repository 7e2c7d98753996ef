#pragma once
// The start-up and shut-down sequences of the program, the same with and without a window.
#include <string>
#include <vector>

namespace aerotrace {

class Station;
class SerialSourceOutlet;

// The start switches: "/A" connect at start, "/E", "/L", "/U" the three logs, "/M" no tile
// notice, "/R" and "/S" start the servers at once (on the ports in force now, before the
// settings file is read), "/T" the time-tag gauge. Unknown letters do nothing.
void kommandozeile(Station& station, const std::vector<char>& switches);

// Makes sure the folder below the program folder exists. Throws std::runtime_error with
// "Verzeichnis <path> kann nicht erstellt werden" when it can neither find nor create it.
void makedir(Station& station, const std::string& relativePath);

// The start-up sequence up to the point where the main cycle may run. replay, when given,
// stands in for the decoder port. False when a folder could not be made: the error text is
// then in error and the remaining steps did not run.
bool startUp(Station& station, const std::vector<char>& switches, SerialSourceOutlet* replay,
             std::string& error);

// The shut-down sequence: decoder link, logs, watch log, client and servers, then the files
// that keep the state for the next run: the settings, the interrogator statistics, the last
// position.
void shutDown(Station& station);

}  // namespace aerotrace
