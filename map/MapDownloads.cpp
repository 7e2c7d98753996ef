/*
 * Fetches a region's zip archive, expands it into the region's folder and has the map menu look
 * again for loadable files. Success is judged by the archive lying on disk, not by a result of the
 * download call.
 */
#include "map/MapDownloads.h"

#include <filesystem>

#include "persist/DownloadFile.h"
#include "persist/ZipExpand.h"
#include "station/Station.h"

namespace aerotrace {

MapDownloads::MapDownloads(Station& station) : station_(station) {}

void MapDownloads::DownloadMaps(const std::string& archive, const std::string& region) {
    namespace fs = std::filesystem;
    const std::string address = webAddress(station_.web.download, "/img/maps/" + archive);
    const std::string target = station_.programFolder + "maps/" + region + "/";
    const std::string local = target + archive;
    std::error_code ec;
    if (!fs::exists(local, ec)) station_.downloads.DownloadFile(address, local);

    if (fs::is_regular_file(local, ec)) {
        const ZipExpansion expanded = expandZip(local, target);
        station_.memo1.add(std::to_string(expanded.files) + " files downloaded for " + region);
        if (expanded.unreadable)
            station_.memo1.add("## " + archive + " is no zip archive");
        else if (expanded.refused > 0)
            station_.memo1.add("## " + archive + ": " + std::to_string(expanded.refused) +
                               " entries left out");
        // Deleted even when it was unreadable, since a file left here would stop the next call
        // from downloading.
        fs::remove(local, ec);
    } else {
        station_.memo1.add("## download failed");
    }
    // Menu regions can lie deeper than the download folder, as maps/europe/west does, so all are
    // checked.
    station_.mapFiles.Checkcontinents();
}

}  // namespace aerotrace
