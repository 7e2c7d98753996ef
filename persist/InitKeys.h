#pragma once
// The keys of the settings file in file order, each bound to the setting it reads and writes.
#include <functional>
#include <string>
#include <vector>

#include "persist/InitFileFormat.h"

namespace aerotrace {

class Station;

struct InitKey {
    std::string name;
    // Applies the value of a line with this key.
    std::function<void(Station&, const initfile::SettingLine&)> read;
    // The key's line, or an empty text when the key's rule leaves it out.
    std::function<std::string(Station&)> write;
};

// Every key: the main table, then the web addresses.
const std::vector<InitKey>& initKeys();

}  // namespace aerotrace
