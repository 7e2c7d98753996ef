#pragma once
// Zip archives for the tests, written with libzip: each entry a name and its bytes, an entry
// whose name ends in "/" a folder, and a link entry made as archivers on Unix record one.
#include <sys/stat.h>
#include <zip.h>

#include <string>
#include <vector>

namespace aerotrace::testsupport {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool link = false;  // a symbolic link whose target is bytes
};

// False when libzip could not write the archive.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const ZipEntry& e : entries) {
        zip_int64_t index = -1;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
            index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(zip);
            return false;
        }
        if (e.link)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    return zip_close(zip) == 0;
}

}  // namespace aerotrace::testsupport
