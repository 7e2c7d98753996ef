#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "station/LineReader.h"

using namespace aerotrace;

namespace {

struct ReadBack {
    std::vector<std::string> lines;
    int64_t cut = 0;
};

ReadBack readAll(const std::string& content, std::size_t maxLine) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/f.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path, std::ios::binary) << content;
    LineReader reader(path, maxLine);
    EXPECT_TRUE(reader.isOpen());
    ReadBack back;
    std::string_view line;
    while (reader.next(line)) back.lines.emplace_back(line);
    back.cut = reader.cutLines();
    return back;
}

TEST(LineReaderTest, LinesWithAndWithoutCarriageReturnAndLongLinesCut) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
        // Counts lines shortened, not characters lost: "123456789abc" loses four characters at the
        // bound of 8 but adds one.
        int64_t cut;
    };
    const Case cases[] = {
        {"CR LF and LF", "ab\r\ncd\nef", {"ab", "cd", "ef"}, 0},
        {"empty lines count", "\r\n\n", {"", ""}, 0},
        {"a line of the bound with its CR", "12345678\r\nx\r\n", {"12345678", "x"}, 0},
        {"a longer line is cut, its rest skipped", "123456789abc\r\nnext", {"12345678", "next"}, 1},
        {"no line end at all", std::string(300000, 'z'), {"zzzzzzzz"}, 1},
        {"empty file", "", {}, 0},
    };
    for (const Case& c : cases) {
        const ReadBack back = readAll(c.content, 8);
        EXPECT_EQ(back.lines, c.lines) << c.name;
        EXPECT_EQ(back.cut, c.cut) << c.name;
    }
}

TEST(LineReaderTest, MissingFileReadsNothing) {
    LineReader reader(std::string("/nonexistent/folder/file.txt"));
    std::string_view line;
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.next(line));
}

// The last line is already in the buffer when the reader is moved: a move that left it behind
// would lose it, one that kept the file open in both would read on twice, and the new reader
// cuts at the same bound and counts on from the same cut lines.
TEST(LineReaderTest, AMovedReaderGoesOnWhereTheOtherWas) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/f.txt";
    std::ofstream(path, std::ios::binary) << "first\r\n123456789\nthird line";
    LineReader before(path, 8);
    std::string_view line;
    ASSERT_TRUE(before.next(line));
    ASSERT_TRUE(before.next(line));
    EXPECT_EQ(before.cutLines(), 1);

    LineReader after(std::move(before));
    EXPECT_FALSE(before.isOpen());
    EXPECT_FALSE(before.next(line));
    ASSERT_TRUE(after.isOpen());
    EXPECT_EQ(after.cutLines(), 1);
    ASSERT_TRUE(after.next(line));
    EXPECT_EQ(line, "third li");
    EXPECT_EQ(after.cutLines(), 2);
    EXPECT_FALSE(after.next(line));
}

}  // namespace
