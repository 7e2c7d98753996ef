/*
 * Writes the bytes through a uniquely named sibling file and swaps it in with one rename. The data
 * must be flushed and the descriptor closed before the rename, and the folder is flushed after it.
 */
#include "persist/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace aerotrace {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    // write may accept part of the bytes or be interrupted by a signal, so the loop goes on with
    // the rest; empty input succeeds at once.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folder of path, so the rename itself can be made durable.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    // mkostemp fills in the six X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> temporary(path.begin(), path.end());
    const std::string_view suffix = ".tmp-XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;

    // A file that replaces another keeps its access rights; a new one gets the usual ones.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.data(), path.c_str()) != 0) {
        ::unlink(temporary.data());
        return false;
    }
    // The new file is already in place here, so a failed folder flush still returns true.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace aerotrace
