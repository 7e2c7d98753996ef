#pragma once
// Settings the file keeps for parts of the program that are not built in yet: each survives
// a run unchanged, so reading and writing the file loses nothing, and moves to its owner's
// own data when that part arrives.
#include <cstdint>
#include <string>

namespace aerotrace {

struct KeptSettings {
    bool tableLocked = true;  // big table `lockedtomainwindow1` "locked to main window"
    std::string htmlPath;     // saved registry pages; start-up sets the program's "html/"
};

}  // namespace aerotrace
