#pragma once
// The decoding parts of a station in a temporary program folder, with helpers to lay down
// data files and read record files back byte for byte.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DecoderParts.h"
#include "tests/support/RecordingMessageBox.h"

namespace aerotrace::testing {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

using testsupport::RecordingMessageBox;

class StationTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    testsupport::DecoderParts parts{256, dir.path().toStdString() + "/"};
    RecordingMessageBox messageBox;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        parts.clock.set(makeDayTime(2026, 5, 4, 10, 0, 0));
        parts.outlets.messageBox = &messageBox;
    }

    std::string folder() const { return parts.programFolder; }
    void writeData(const std::string& relative, const std::string& content) {
        writeFile(folder() + relative, content);
    }
    std::string readData(const std::string& relative) const {
        return readFile(folder() + relative);
    }
    bool dataExists(const std::string& relative) const {
        return std::filesystem::exists(folder() + relative);
    }
    // A plain file where a folder should be: nothing can be created below it.
    void blockFolder(const std::string& relative) { writeData(relative, "not a folder"); }
};

}  // namespace aerotrace::testing
