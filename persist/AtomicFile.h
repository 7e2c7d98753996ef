#pragma once
// Replacing a file so that it is never seen half-written: the bytes go to a temporary file
// in the same folder, are flushed to the disk, and the temporary file is renamed over the old
// one. A failure at any step removes the temporary file and leaves the old one untouched.
#include <string>
#include <string_view>

namespace aerotrace {

bool replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace aerotrace
