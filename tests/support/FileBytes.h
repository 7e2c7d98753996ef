#pragma once
// A whole file's bytes, read or written as they are (no line-end conversion), for tests that
// check what the program wrote or give it a file to read.
#include <fstream>
#include <sstream>
#include <string>

namespace aerotrace::testsupport {

// The empty string when the file cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace aerotrace::testsupport
