#include "persist/ZipExpand.h"

#include <sys/stat.h>
#include <zip.h>

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace aerotrace {
namespace fs = std::filesystem;
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Links and special files have no place in a map or database archive; only archives made on
// Unix record a file type.
bool plainEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX) return true;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// The folder after its links are resolved lies inside the target (a link placed there
// beforehand could point elsewhere).
bool inside(const fs::path& folder, const fs::path& target) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return false;
    const auto [end, rest] = std::mismatch(target.begin(), target.end(), real.begin(), real.end());
    return end == target.end();
}

// Makes the folders of `relative` below the target one at a time, each only once its parent
// proved to lie inside: a link placed there beforehand leads to no folder made elsewhere.
bool makeFoldersInside(const fs::path& target, const fs::path& relative) {
    fs::path folder = target;
    for (const fs::path& part : relative) {
        if (part.empty()) continue;  // after a trailing "/"
        folder /= part;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
        if (!inside(folder, target)) return false;
    }
    return true;
}

class Expander {
  public:
    Expander(zip_t* archive, const fs::path& target, const ZipLimits& limits,
             const std::vector<std::string>& keep)
        : archive_(archive), target_(target), limits_(limits), keep_(keep) {}

    enum class Outcome { File, Folder, Refused };

    Outcome entry(zip_uint64_t index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return Outcome::Refused;
        const std::optional<std::string> relative = safeEntryPath(stat.name);
        if (!relative || !plainEntry(archive_, index) || kept(*relative)) return Outcome::Refused;
        const fs::path path = target_ / *relative;
        std::error_code ec;
        if (relative->back() == '/')
            return makeFoldersInside(target_, *relative) ? Outcome::Folder : Outcome::Refused;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > std::uint64_t(limits_.maxFileBytes))
            return Outcome::Refused;
        if (!makeFoldersInside(target_, fs::path(*relative).parent_path()) ||
            fs::is_symlink(path, ec))
            return Outcome::Refused;
        return write(index, path) ? Outcome::File : Outcome::Refused;
    }

    std::int64_t totalBytes() const { return total_; }

  private:
    bool kept(std::string_view relative) const {
        const auto sameLetters = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        };
        return std::any_of(keep_.begin(), keep_.end(), [&](const std::string& k) {
            return std::equal(k.begin(), k.end(), relative.begin(), relative.end(), sameLetters);
        });
    }

    bool write(zip_uint64_t index, const fs::path& path) {
        const Entry file(zip_fopen_index(archive_, index, 0), &zip_fclose);
        if (!file) return false;  // encrypted, or a method libzip lacks
        QSaveFile out(QString::fromStdString(path.string()));
        if (!out.open(QIODevice::WriteOnly)) return false;
        std::array<char, 64 * 1024> buffer;
        std::int64_t written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0) return false;  // damaged data or a wrong checksum
            if (n == 0) break;
            written += n;
            total_ += n;
            if (written > limits_.maxFileBytes || total_ > limits_.maxTotalBytes) return false;
            if (out.write(buffer.data(), n) != n) return false;
        }
        return out.commit();
    }

    zip_t* archive_;
    fs::path target_;
    const ZipLimits& limits_;
    const std::vector<std::string>& keep_;
    std::int64_t total_ = 0;
};

}  // namespace

std::optional<std::string> safeEntryPath(std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        for (const char c : part)
            if (c == ':' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        start = end + 1;
    }
    return path;
}

ZipExpansion expandZip(const std::string& archive, const std::string& targetFolder,
                       const ZipLimits& limits, const std::vector<std::string>& keep) {
    ZipExpansion result;
    int error = 0;
    const Archive zip(zip_open(archive.c_str(), ZIP_RDONLY, &error), &zip_discard);
    std::error_code ec;
    const fs::path target = fs::canonical(targetFolder, ec);
    if (!zip || ec) {
        result.unreadable = true;
        return result;
    }
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    Expander expander(zip.get(), target, limits, keep);
    for (zip_int64_t i = 0; i < entries; ++i) {
        if (i >= limits.maxEntries || expander.totalBytes() > limits.maxTotalBytes) {
            result.refused += int(std::min<zip_int64_t>(entries - i, INT32_MAX));
            break;
        }
        switch (expander.entry(zip_uint64_t(i))) {
            case Expander::Outcome::File:
                ++result.files;
                break;
            case Expander::Outcome::Folder:
                break;
            case Expander::Outcome::Refused:
                ++result.refused;
                break;
        }
    }
    return result;
}

int zipexpand(const std::string& archive, const std::string& targetFolder) {
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return 0;
    return expandZip(archive, targetFolder).files;
}

}  // namespace aerotrace
