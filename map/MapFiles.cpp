/*
 * Finds map files by folder and name ending, hands them to the loaders and keeps the region menu
 * in step with the disk and with what is loaded. A region's click runs through loadRegion and
 * LoadAllMaps, which append to shared lists until removeallMaps1Click empties them.
 */
#include "map/MapFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "station/Station.h"

namespace aerotrace {

namespace fs = std::filesystem;

MapFiles::MapFiles(Station& station) : station_(station), lists_(station.maps) {}

// A folder of that name does not count as a file. The fallback path is not tested, so a missing
// file is noticed only when it is opened.
std::string MapFiles::resolve(const std::string& name) const {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(name), ec)) return name;
    return station_.programFolder + name;
}

std::vector<std::string> MapFiles::matchingFiles(const std::string& folder,
                                                 std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    // Errors land in ec instead of being thrown: a missing folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // A shorter name would put the start of the comparison before its first character.
        if (name.size() < suffix.size()) continue;
        const bool matches =
            std::equal(suffix.begin(), suffix.end(), name.end() - std::ptrdiff_t(suffix.size()),
                       [](char a, char b) {
                           // The casts keep characters above 127 from reaching tolower as negative
                           // values, which is undefined.
                           return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
                       });
        if (matches) names.push_back(name);
    }
    // A stable order whatever the file system lists first.
    std::sort(names.begin(), names.end());
    // An empty folder gets no slash, which would turn the names into absolute paths.
    std::string base = folder;
    if (!base.empty() && !base.ends_with('/')) base += '/';
    for (std::string& name : names) name = base + name;
    return names;
}

void MapFiles::loadWarning(const std::string& path) {
    station_.outlets.messageBox->warning("Datei " + path + " nicht auffindbar");
    station_.memo1.add("###load error: " + path);
}

std::optional<LineReader> MapFiles::openText(const std::string& name) {
    const std::string path = resolve(name);
    LineReader in(path);
    if (in.isOpen()) return in;
    // For a file found nowhere, the warning shows the path below the program folder.
    loadWarning(path);
    return std::nullopt;
}

bool MapFiles::storeOutlinePoint(const MapPoint& p, const std::string& file) {
    PointList& outline = lists_.DetailedOutline;
    // The last slot is kept for the break marker that ends a cut-off outline.
    if (outline.size() + 1 < outline.capacity()) {
        outline.push(p);
        return true;
    }
    // With 2000001 slots, points are taken until 2000000 are stored; the next one puts the marker
    // in the last slot and later ones change nothing.
    if (outline.size() + 1 == outline.capacity()) outline.push(MapPoint{});
    if (!outlineFullReported_) station_.memo1.add("## outline list full: " + file);
    // Keeps the memo to one line until the maps are unloaded.
    outlineFullReported_ = true;
    return false;
}

// --- Regions ------------------------------------------------------------------------------

void MapFiles::LoadAllMaps(const std::string& folder) {
    const std::vector<std::string> outlines = matchingFiles(folder, "pts.txt");
    if (!outlines.empty()) {
        for (const std::string& file : outlines) LoadMap(file);
    } else {
        // Either kind loads without the other here, whereas Checkcontinents enables a region only
        // when both are present.
        const std::vector<std::string> borders = matchingFiles(folder, "_borders.map");
        const std::vector<std::string> states = matchingFiles(folder, "_states.txt");
        if (!borders.empty()) {
            lists_.bigMapFile = borders.front();
            LoadBigMap(borders.front());
        }
        if (!states.empty()) LoadStates(states.front());
    }
    station_.view.repaintPPI(true, true);
}

void MapFiles::loadRegion(std::size_t region) {
    if (region >= lists_.regions.size()) return;
    MapRegion& item = lists_.regions[region];
    // Both flags are tested because Checkcontinents can enable a loaded region again, and a second
    // load would append its outline twice.
    if (item.checked || !item.enabled) return;  // loaded already, or nothing to load
    LoadAllMaps(station_.programFolder + item.folder);
    item.enabled = false;
    item.checked = true;
}

void MapFiles::Checkcontinents() {
    for (MapRegion& region : lists_.regions) {
        const std::string folder = station_.programFolder + region.folder;
        region.enabled = !matchingFiles(folder, "pts.txt").empty() ||
                         (!matchingFiles(folder, "_borders.map").empty() &&
                          !matchingFiles(folder, "_states.txt").empty());
    }
}

void MapFiles::removeallMaps1Click() {
    lists_.DetailedOutline.clear();
    lists_.StateLabels.clear();
    lists_.bigMapFile.clear();
    outlineFullReported_ = false;
    for (MapRegion& region : lists_.regions) region.checked = false;
    // Loading had disabled the items; this enables those whose files are still there.
    Checkcontinents();
    station_.view.repaintPPI(true, true);
}

// --- Start-up -------------------------------------------------------------------------------

void MapFiles::loadAtStart() {
    loadWorldOutline();
    // Airports come before runways and ILS, whose slots belong to an airport's entry.
    LoadPorts("extra/GlobalAirportDatabase_dos.txt");
    load_all_apt_out();
    load_all_ils_out();
    load_all_ats_out();
}

}  // namespace aerotrace
