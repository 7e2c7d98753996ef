#pragma once
// The settings file "initfile.txt" in the program folder: every setting the user can make,
// read once at start-up (`LoadInit`) and written once at shut-down (`SaveInit`). Each key is
// bound to the data of the part that owns the setting (persist/InitKeys.cpp lists them in
// file order); the syntax is persist/InitFileFormat.h.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "persist/KeptSettings.h"

namespace aerotrace {

class Station;

class InitFile {
  public:
    explicit InitFile(Station& station);

    // Applies every recognised line in file order; "## no init file" when there is none,
    // "##error init file:" + the line for a number that does not convert.
    void LoadInit();
    // Applies the text of a settings file (LoadInit's work once the file is read).
    void applyText(std::string_view text);

    // Replaces the file with every setting: written beside it under a temporary name,
    // flushed to the disk and renamed over it, so a failed save leaves the old file as it
    // was. False when the file could not be written (no message, as ever).
    bool SaveInit();
    // The file's text as SaveInit writes it, CR LF line ends.
    std::string text();

    std::string path() const;

    // Keys whose setting the command line gave for this run: their lines are not applied, so
    // the given value holds, and the next save records it.
    void pin(std::string_view key) { pinned_.emplace(key); }

    KeptSettings kept;

    // Whether the two servers were on when shut-down stopped them: "ServerActive" and
    // "RAWServerActive" record that, so they start again next time.
    struct ServersOn {
        bool decoded = false;
        bool raw = false;
    };
    std::optional<ServersOn> serversAtClose;

  private:
    Station& station_;
    std::set<std::string, std::less<>> pinned_;
};

}  // namespace aerotrace
