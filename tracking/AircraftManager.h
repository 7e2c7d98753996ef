#pragma once
// The aircraft manager's work on the two editable files of the aircraft database: the list of
// unknown aircraft "extra/airframesunknown.txt" (the station adds every address the database
// does not know) and the list of known aircraft "extra/icao24plus1.txt" (entries that take
// precedence over the main database). Saved registry pages become lines of the known list and
// their addresses leave the unknown list. Every rewrite replaces a file whole, so a failure
// leaves it as it was. It also fetches a new main database from the download server.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "station/MessageList.h"
#include "tracking/AirframeRecord.h"

namespace aerotrace {

class AircraftDatabase;
class WebDownloads;
struct Outlets;
struct WebAddresses;

struct AircraftManagerParts {
    AircraftDatabase& airframes;  // loaded again after a new main database arrived
    WebDownloads& downloads;
    const WebAddresses& web;  // the download server
    const Outlets& outlets;   // the question before the list of unknown aircraft is erased
    const std::string& programFolder;
    std::string& htmlFolder;  // where saved registry pages are looked for, with a trailing "/"
};

class AircraftManager {
  public:
    // A list file as the window shows it.
    struct ShownList {
        std::vector<std::string> lines;
        std::string caption;
    };

    // A saved registry page that names a usable address.
    struct SavedPage {
        AirframeRecord record;  // found false when there is none
        std::string path;
    };

    // Saved pages looked at in one search, in directory order.
    static constexpr int kMaxPagesPerSearch = 100;
    // The most different addresses the check of the known list remembers.
    static constexpr std::size_t kMaxCheckedAddresses = 100001;

    explicit AircraftManager(const AircraftManagerParts& parts);

    // Both lists from their files.
    void FormCreate();
    void Loadufofile();
    void LoadExtrafile();

    // "Erase all UFOs": the unknown aircraft whose address lies outside every address block.
    void eraseAllUfos();
    // The lines of the unknown list that start with the first six characters of address.
    void eraseufo(std::string_view address);
    // "check list of known aircraft": only the first line of each address stays.
    void CleanExtrafile();
    // "Erase ALL unknown aircraft", after the user agreed.
    void eraseAllUnknown();

    // The first saved page (htmlFolder + "AIRFRAMES*.htm*") that names a usable address.
    SavedPage readhtml() const;
    // Takes one saved page over into the known list and deletes it; quiet: no message when
    // there is none.
    void HtmlToExtra(bool quiet);
    // "select HTML-directory": the folder of the page the user picked.
    void htmlFilePicked(const std::string& pickedFile);
    // "download new aircraft-database": fetches "icao24plus.zip" (unless an earlier attempt
    // left it in "extra/"), expands it into "extra/", deletes it and loads the database anew.
    void Downloadicao24plus();

    const ShownList& unknownList() const { return ufo_; }
    const ShownList& knownList() const { return extra_; }
    // Counts every reload of either list, so a window redraws only what changed.
    int64_t listsLoaded() const { return listsLoaded_; }

    std::string unknownPath() const;
    std::string knownPath() const;

    MessageList infoMemo;  // the window's "Log:"

  private:
    void loadList(const std::string& path, ShownList& list, const char* kind);
    template <class Keep>
    bool rewriteList(const std::string& path, Keep keep, const char* openError, bool silent,
                     int& removed);
    bool appendKnown(const std::string& line);

    AircraftManagerParts parts_;
    ShownList ufo_, extra_;
    int64_t listsLoaded_ = 0;
};

}  // namespace aerotrace
