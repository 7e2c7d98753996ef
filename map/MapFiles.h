#pragma once
// The loaders of the map's data files: outlines (text and binary borders), state names,
// towns, airports, runways, ILS, ATS routes and ground radar sites, the region folders of the
// "load Maps" menu, and the data steps of the start-up. Each loader reports to Memo1 and,
// when its file cannot be opened, shows "Datei <file> nicht auffindbar".
//
// Paths are relative to the program folder: a loader first tries the name unchanged and, if
// no such file exists, the program folder followed by the name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapLists.h"
#include "station/LineReader.h"

namespace aerotrace {

class Station;

class MapFiles {
  public:
    explicit MapFiles(Station& station);

    // --- Outlines and state names (append to DetailedOutline / StateLabels) ---------------
    // Outline text: a name line, then polylines of a header line, coordinate lines and
    // "END", with a final "END". False when the file cannot be opened.
    bool LoadMap(const std::string& file);
    // Binary borders: records of two little-endian 16-bit angle words (longitude, latitude).
    bool LoadBigMap(const std::string& file);
    // State names: a skipped first line, then two angle words and the name on each line.
    bool LoadStates(const std::string& file);
    // "extra/world1.txt" into the WorldOutline; the detailed lists are left empty.
    void loadWorldOutline();

    // --- Regions ------------------------------------------------------------------------------
    // One region folder: every "*pts.txt", else the first "*_borders.map" and "*_states.txt";
    // then a redraw with reprojection.
    void LoadAllMaps(const std::string& folder);
    // The menu handler of region i of MapLists::regions: loads it once, then disables and
    // checks its item.
    void loadRegion(std::size_t region);
    // Enables each region whose folder holds loadable files.
    void Checkcontinents();
    // "unload all Maps": empties the detailed outline and state labels, unchecks every region.
    void removeallMaps1Click();

    // --- Places ------------------------------------------------------------------------------
    // "extra/citys.txt" with the town-size threshold of the view options.
    void LoadTowns();
    // The airport list and the airport position index from an airport file. Returns the
    // count, or -1 when the file cannot be opened.
    int LoadPorts(const std::string& file);
    // Index of the first airport whose ICAO code equals the text exactly, or -1.
    int FindAirport(std::string_view icao) const;
    // Runways, ILS and ATS points from every "ssb1/*apt.out", "*ils.out", "*ats.out".
    void load_all_apt_out();
    void load_all_ils_out();
    void load_all_ats_out();
    void Load_apt_out(const std::string& file);
    void Load_ils_out(const std::string& file);
    // first: this file empties AtsPoints before it loads.
    void Load_ats_out(const std::string& file, bool first);
    // Ground radar sites from "ssb1/radarsites.txt".
    void LoadIFF();

    // The start-up's map steps before the aircraft database: the world outline, airports,
    // runways, ILS and ATS routes.
    void loadAtStart();

    // The name as given when such a file exists, else the program folder + the name.
    std::string resolve(const std::string& name) const;
    // Files of the folder whose names end in the pattern's tail (case-insensitive), by name.
    static std::vector<std::string> matchingFiles(const std::string& folder,
                                                  std::string_view suffix);

  private:
    void loadWarning(const std::string& path);
    // The text file by the name resolve() finds, or none after the load warning.
    std::optional<LineReader> openText(const std::string& name);
    // Stores a point of an outline; false once the list is full (a break marker then ends it).
    bool storeOutlinePoint(const MapPoint& p, const std::string& file);

    Station& station_;
    MapLists& lists_;
    bool outlineFullReported_ = false;
};

}  // namespace aerotrace
