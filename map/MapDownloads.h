#pragma once
// "download maps from internet" below "load Maps": a region's map files arrive as one zip
// archive from the download server and are expanded into the region's folder below "maps",
// after which the region's entries of "load Maps" become usable.
#include <array>
#include <string>

namespace aerotrace {

class Station;

// One entry of the download menu.
struct MapDownloadEntry {
    const char* menuItem;
    const char* caption;
    const char* archive;  // below "/img/maps/" on the download server
    const char* folder;   // below "maps/"
};

inline constexpr std::array<MapDownloadEntry, 7> kMapDownloads{{
    {"Africa1", "Africa", "africa.zip", "africa"},
    {"Antarctica1", "Antarctica", "antarctica.zip", "antarctica"},
    {"Asia2", "Asia", "asia.zip", "asia"},
    {"Europe2", "Europe", "europe.zip", "europe"},
    {"Gus2", "Russia", "gus.zip", "gus"},
    {"Northamerica2", "Northamerica", "northamerica.zip", "northamerica"},
    {"Southamerica2", "Southamerica", "southamerica.zip", "southamerica"},
}};

class MapDownloads {
  public:
    explicit MapDownloads(Station& station);

    // The download of one region: an archive already in the region's folder (left by an
    // earlier run) is expanded without a new download. Memo1 then gets the count of files
    // "files downloaded for" the region, or "## download failed"; the archive is deleted and
    // the "load Maps" entries are checked anew.
    void DownloadMaps(const std::string& archive, const std::string& region);

    // The submenu `downloadmaps1`: off until the start-up enables it.
    bool menuEnabled = false;

  private:
    Station& station_;
};

}  // namespace aerotrace
