// Fetching a web address into a file, against a local HTTP server: a whole reply lands under
// its name; a refused, cut, stalled or oversized one leaves nothing behind and keeps an
// older file, and the error log names it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

#include "persist/DownloadFile.h"
#include "persist/Logs.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"

using namespace aerotrace;
using namespace std::chrono_literals;
using testsupport::LocalHttpServer;
using testsupport::readFile;
using testsupport::writeFile;
namespace fs = std::filesystem;

namespace {

// Lists everything in the folder, so a leftover temporary file shows up as well. The order is
// unspecified, which does not matter while at most one name is expected. The folder must exist, or
// the iterator throws.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

// Bytes that show a piece lost or out of place.
std::string sample(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern so that blocks differ. Byte
    // 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class DownloadFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed time makes the log line predictable: it starts with 09:05:30.
        clock.set(makeDayTime(2026, 12, 21, 9, 5, 30));
        options.errorLogEnabled = true;
        logs.StartErrorLog();
    }
    // Stops the log before reading its file, so a test calls this once, after its last download.
    std::string errorLog() {
        logs.StopErrorLog();
        return readFile(logs.errorPath());
    }

    QTemporaryDir home;  // the error log's program folder
    // Separate from home, so that the error log does not appear among the files of the download
    // folder.
    QTemporaryDir target;
    std::string folder = target.path().toStdString() + "/";
    std::string programFolder = home.path().toStdString() + "/";
    Clock clock;
    StationOptions options;
    MessageList memo1;
    // Members are built in the order they are declared, so what logs is given has to stand above
    // it, and logs above downloads.
    Logs logs{{clock, options, memo1, programFolder}};
    WebDownloads downloads{logs};
    LocalHttpServer server;
};

TEST_F(DownloadFileTest, AWholeReplyLandsUnderItsNameAndNothingElse) {
    const std::string bytes = sample(300'000);  // many reads
    server.serve("/img/maps/europe.zip", {200, bytes});
    ASSERT_TRUE(
        downloads.DownloadFile(server.address("/img/maps/europe.zip"), folder + "europe.zip"));
    EXPECT_EQ(readFile(folder + "europe.zip"), bytes);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"europe.zip"});
    EXPECT_EQ(errorLog().find("DownloadFile"), std::string::npos);
}

TEST_F(DownloadFileTest, AFailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    const std::string bytes = sample(50'000);
    // Each case fails for one reason. The server error carries the full 50,000 bytes, so only its
    // status can reject it. The stalled reply is allowed 1,048,576 bytes, so only time can end it,
    // and 300 ms keeps that wait short. The last case allows 40,000 bytes for a reply of 50,000.
    const struct {
        const char* what;
        LocalHttpServer::Answer answer;
        DownloadLimits limits;
    } cases[] = {
        {"not found", {404, "no such file"}, {}},
        {"server error", {500, bytes}, {}},
        {"connection cut", {200, bytes, 20'000}, {}},
        {"no answer", {200, bytes, std::string::npos, true}, {1 << 20, 300ms, 10s}},
        {"larger than allowed", {200, bytes}, {40'000, 30s, 30s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = std::string("/") + c.what;
        // "not found" becomes the path "/not-found", which the log check after the loop relies on.
        std::replace(path.begin(), path.end(), ' ', '-');
        server.serve(path, c.answer);
        // old.bin from the case before would otherwise break the check for an empty folder.
        fs::remove_all(folder);
        fs::create_directory(folder);
        EXPECT_FALSE(downloads.DownloadFile(server.address(path), folder + "new.bin", c.limits));
        EXPECT_TRUE(filesIn(folder).empty());

        writeFile(folder + "old.bin", "the good one");
        EXPECT_FALSE(downloads.DownloadFile(server.address(path), folder + "old.bin", c.limits));
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"old.bin"});
        EXPECT_EQ(readFile(folder + "old.bin"), "the good one");
        // Both attempts reached the server exactly once each, so the failures come from the
        // replies and no download was tried again.
        EXPECT_EQ(std::count(server.requests().begin(), server.requests().end(), path), 2);
    }
    // Read after the loop because reading stops the log. The line names the address and the target
    // file, and ends in CR LF.
    const std::string log = errorLog();
    EXPECT_NE(log.find("09:05:30 : DownloadFile " + server.address("/not-found") + " -> " + folder +
                       "new.bin\r\n"),
              std::string::npos);
}

TEST_F(DownloadFileTest, OnlyWebAddressesAreFetched) {
    writeFile(folder + "secret.txt", "local bytes");
    for (const std::string& address :
         {"file://" + folder + "secret.txt", std::string("ftp://127.0.0.1/x"), std::string("x"),
          std::string("")}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(downloads.DownloadFile(address, folder + "copy.txt"));
        EXPECT_FALSE(fs::exists(folder + "copy.txt"));
    }
}

// The bases end in no, one and two slashes and the path starts with one; all three give the same
// address.
TEST(WebAddress, JoinsBaseAndPathWithOneSlash) {
    for (const char* base :
         {"https://maps.example", "https://maps.example/", "https://maps.example//"})
        EXPECT_EQ(webAddress(base, "/img/maps/asia.zip"), "https://maps.example/img/maps/asia.zip");
}

}  // namespace
