// Expanding zip archives made with libzip: good entries land in the target folder, folders
// named inside included; an entry that could write elsewhere, a link, an oversized entry or a
// damaged one is left out and writes nothing, here or outside.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "persist/ZipExpand.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ZipBuilder.h"

using namespace aerotrace;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::writeZip;
using testsupport::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Every file and folder below the folder, as relative paths, sorted.
std::vector<std::string> tree(const std::string& folder) {
    std::vector<std::string> names;
    // The iterator lists a symbolic link but does not enter it, so what lies behind one needs its
    // own call. Its order is unspecified, hence the sort before comparing with fixed lists.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the archive and the outside folder beside maps/, not in the target, so they don't appear
// in its listing. The paths build on base, which builds on dir, so the member order counts. SetUp
// makes the two folders but no archive.
class ZipExpandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(target);
        fs::create_directories(outside);
    }

    QTemporaryDir dir;
    std::string base = dir.path().toStdString() + "/";
    std::string archive = base + "europe.zip";
    std::string target = base + "maps/europe/";
    std::string outside = base + "elsewhere/";
};

TEST_F(ZipExpandTest, GoodEntriesLandInTheTargetFolderWithTheirFolders) {
    ASSERT_TRUE(writeZip(archive, {{"eu_borders.map", std::string("\x01\x00\x02\x00", 4)},
                                   {"eu_states.txt", "x\r\n"},
                                   {"east/", ""},
                                   {"west/de_pts.txt", "de\r\nEND\r\n"},
                                   {"south\\it_pts.txt", "it\r\nEND\r\n"}}));
    writeFile(target + "eu_states.txt", "older");  // replaced

    const ZipExpansion result = expandZip(archive, target);
    // Five entries but four files: east/ creates a folder and isn't counted. The backslash in the
    // south entry acts as a separator and yields a folder too.
    EXPECT_EQ(result.files, 4);
    EXPECT_EQ(result.refused, 0);
    EXPECT_EQ(tree(target),
              (std::vector<std::string>{"east", "eu_borders.map", "eu_states.txt", "south",
                                        "south/it_pts.txt", "west", "west/de_pts.txt"}));
    EXPECT_EQ(readFile(target + "eu_borders.map"), std::string("\x01\x00\x02\x00", 4));
    EXPECT_EQ(readFile(target + "eu_states.txt"), "x\r\n");
    EXPECT_EQ(readFile(target + "west/de_pts.txt"), "de\r\nEND\r\n");
    // Expanding again over the files just written gives the same count, so existing files are
    // replaced and not refused. zipexpand returns just the number of files.
    EXPECT_EQ(zipexpand(archive, target), 4);
}

TEST_F(ZipExpandTest, EntriesThatWouldLeaveTheFolderWriteNothingAnywhere) {
    fs::create_directory_symlink(outside, target + "linked");  // there before the archive
    // The third field marks an entry as a symbolic link, with its content as the link's
    // destination. The evil entry comes before evil/planted.txt because a link that was created
    // would carry the next file outside.
    ASSERT_TRUE(writeZip(archive, {{"../x.txt", "up"},
                                   {"a/../../y.txt", "up twice"},
                                   {outside + "abs.txt", "absolute"},
                                   {"..\\w.txt", "up the Windows way"},
                                   {"C:/c.txt", "a drive"},
                                   {"evil", outside, true},
                                   {"evil/planted.txt", "through the link"},
                                   {"linked/through.txt", "through a link already there"},
                                   {"linked/made/", ""},
                                   {"linked/deeper/through.txt", "below a link already there"},
                                   {"good_pts.txt", "kept"}}));

    const ZipExpansion result = expandZip(archive, target);
    EXPECT_EQ(result.files, 2);  // good_pts.txt, and evil/planted.txt in a folder of its own
    // Eleven entries less the two written. A refused folder such as linked/made/ counts here,
    // although accepted folders are not counted as files.
    EXPECT_EQ(result.refused, 9);
    EXPECT_TRUE(tree(outside).empty());
    // Lists from one level above the target, where ../x.txt and a/../../y.txt would have landed.
    // The missing europe/a shows that a refused name leaves no folder behind either.
    EXPECT_EQ(tree(base + "maps"),
              (std::vector<std::string>{"europe", "europe/evil", "europe/evil/planted.txt",
                                        "europe/good_pts.txt", "europe/linked"}));
    EXPECT_FALSE(fs::is_symlink(target + "evil"));
}

TEST_F(ZipExpandTest, SizesAreBoundedPerFileAndForTheWholeArchive) {
    const std::string big(5000, 'b');
    ASSERT_TRUE(writeZip(archive, {{"one.txt", std::string(3000, 'a')},
                                   {"toolarge.txt", big},
                                   {"two.txt", std::string(3000, 'c')},
                                   {"three.txt", std::string(3000, 'd')}}));
    writeFile(target + "toolarge.txt", "older");

    // The limits are entry count, bytes per file and bytes in total. 5000 exceeds 4000, so
    // toolarge.txt is refused and adds nothing to the total; one.txt and two.txt reach 6000, and
    // three.txt would make 9000, over 7000.
    const ZipExpansion result = expandZip(archive, target, {100, 4000, 7000});
    EXPECT_EQ(result.files, 2);  // the third file would pass the total
    EXPECT_EQ(result.refused, 2);
    EXPECT_EQ(tree(target), (std::vector<std::string>{"one.txt", "toolarge.txt", "two.txt"}));
    // Refusing an entry must not empty or remove a file of that name that was there before.
    EXPECT_EQ(readFile(target + "toolarge.txt"), "older");

    EXPECT_EQ(expandZip(archive, target, {2, 1 << 20, 1 << 20}).files, 2);  // entry count
}

TEST_F(ZipExpandTest, ADamagedEntryLeavesNoPartOfItselfAndTheOthersAreWritten) {
    const std::string content(20000, 'q');  // compresses to a few bytes
    ASSERT_TRUE(writeZip(archive, {{"a.txt", "first"}, {"b.txt", content}, {"c.txt", "last"}}));
    std::string bytes = readFile(archive);
    // The compressed data of b.txt follows its local header's name.
    const std::size_t name = bytes.find("b.txt");
    ASSERT_NE(name, std::string::npos);
    // Skips the five characters of the name and two bytes of data. XOR with a nonzero value is
    // sure to change the byte, and the archive's length and offsets stay valid, so c.txt can still
    // be found.
    bytes[name + 5 + 2] ^= 0x55;
    writeFile(archive, bytes);

    const ZipExpansion result = expandZip(archive, target);
    EXPECT_EQ(result.files, 2);
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(tree(target), (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST_F(ZipExpandTest, NoArchiveOrNoZipExpandsNothing) {
    // SetUp writes no archive, so this is the missing-file case. Both failures return 0 from
    // zipexpand; for the text file, expandZip also sets unreadable.
    EXPECT_EQ(zipexpand(archive, target), 0);
    writeFile(archive, "<html>not found</html>");
    EXPECT_EQ(zipexpand(archive, target), 0);
    EXPECT_TRUE(expandZip(archive, target).unreadable);
    EXPECT_TRUE(tree(target).empty());
}

TEST(SafeEntryPath, KeepsNamesInsideTheFolder) {
    // A null second value means the name must be refused. Dots count only as a whole path part:
    // ..a.txt is kept, while a/.. and ./a are refused. Backslashes come back as forward slashes,
    // and a trailing slash stays to mark a folder.
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "a.txt"},
        {"west/de_pts.txt", "west/de_pts.txt"},
        {"east\\x.txt", "east/x.txt"},
        {"east/", "east/"},
        {"..a.txt", "..a.txt"},
        {"../a", nullptr},
        {"a/..", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\host\\share", nullptr},
        {"C:\\a", nullptr},
        {"a//b", nullptr},
        {"./a", nullptr},
        {"", nullptr},
        {"a\nb", nullptr},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const std::optional<std::string> path = safeEntryPath(name);
        // Branches first because building a std::string from a null pointer is undefined.
        if (expected)
            EXPECT_EQ(path, std::optional<std::string>(expected));
        else
            EXPECT_EQ(path, std::nullopt);
    }
}

}  // namespace
