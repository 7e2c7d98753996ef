#pragma once
// Expanding a zip archive into a folder: the region maps and the aircraft database arrive as
// archives. Archives come from the web, so every entry is checked before it is written: its
// name must stay inside the target folder (no absolute name, no drive, no "..", no link), and
// the sizes are bounded. An entry that fails a check, or whose data is damaged, is left out;
// the others are written. Each file is written to a temporary file and renamed into place, so
// a damaged entry never leaves a partial file and never replaces an older one. Folders named
// inside the archive become folders below the target; a file that exists is replaced.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerotrace {

struct ZipLimits {
    std::int64_t maxEntries = 20000;
    std::int64_t maxFileBytes = 512ll << 20;  // one expanded file
    std::int64_t maxTotalBytes = 1ll << 30;   // all expanded files together
};

struct ZipExpansion {
    int files = 0;            // files written
    int refused = 0;          // entries left out: unsafe name, link, too large or damaged
    bool unreadable = false;  // no archive, or not one libzip can open
};

// `keep`: files below the target folder that no entry may replace, as entry paths
// ("a/b.txt", letters in either case): the user's own files beside those the archive brings.
// Such entries are left out.
ZipExpansion expandZip(const std::string& archive, const std::string& targetFolder,
                       const ZipLimits& limits = {}, const std::vector<std::string>& keep = {});

// The number of files extracted; 0 when the archive does not exist.
int zipexpand(const std::string& archive, const std::string& targetFolder);

// The path below the target folder that an entry's name stands for, with "/" between its
// parts ("\" counts as one too, as archives made on Windows use it), and a trailing "/" for
// a folder entry. None for a name that could leave the folder or that no file can have.
std::optional<std::string> safeEntryPath(std::string_view name);

}  // namespace aerotrace
