/*
 * Runs AircraftManager on real files in the test's own folder: registry pages saved as HTML, the
 * list of known aircraft (icao24plus1.txt) and the list of unknown ones (airframesunknown.txt). A
 * test writes the files, calls the manager, then compares the files, the info memo and the lists
 * shown. The AircraftDatabase holds its own loaded data, so changed files count there after the
 * next LoadJets calls. The download tests add a web server on the same thread and follow an
 * archive from request to loaded database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TrackingTestSupport.h"
#include "persist/DownloadFile.h"
#include "station/WebAddresses.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScopedCoreApplication.h"
#include "tests/support/ZipBuilder.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/AircraftManager.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Keeps questions as "title: text" and gives the reply the test has chosen. That reply starts as
// no, so a test has to agree explicitly before a list is erased.
class AnsweringMessageBox : public RecordingMessageBox {
  public:
    bool confirm(std::string_view title, std::string_view text) override {
        questions.push_back(std::string(title) + ": " + std::string(text));
        return answer;
    }
    bool answer = false;
    std::vector<std::string> questions;
};

// One header row and one data row with the cells in the same order, the address last. The texts go
// in as they are, without HTML escaping, so keep markup characters out of them.
std::string registryPage(const std::string& registration, const std::string& type,
                         const std::string& model, const std::string& address) {
    return "<html><body><table>\r\n<tr><th>Registration</th><th>Type</th><th>Model</th>"
           "<th>ICAO24</th></tr>\r\n<tr><td>" +
           registration + "</td><td>" + type + "</td><td>" + model + "</td><td>" + address +
           "</td></tr>\r\n</table></body></html>\r\n";
}

class AircraftManagerTest : public StationTest {
  protected:
    AnsweringMessageBox answers;
    WebDownloads downloads{parts.logs};
    WebAddresses web;
    std::string htmlFolder;
    // Declared last, so it is destroyed before the objects above that it was given.
    std::unique_ptr<AircraftManager> manager;

    void SetUp() override {
        StationTest::SetUp();
        parts.outlets.messageBox = &answers;
        // Ends in a slash because file names are appended to it directly.
        htmlFolder = folder() + "html/";
        std::filesystem::create_directories(htmlFolder);
        // The manager works on this htmlFolder itself, not on a copy: picking a page changes the
        // fixture's string, as a test below checks.
        manager = std::make_unique<AircraftManager>(AircraftManagerParts{
            parts.airframes, downloads, web, parts.outlets, parts.programFolder, htmlFolder});
    }

    const std::vector<std::string>& info() const { return manager->infoMemo.lines(); }
    void savePage(const std::string& name, const std::string& content) {
        writeFile(htmlFolder + name, content);
    }
    bool pageExists(const std::string& name) const {
        return std::filesystem::exists(htmlFolder + name);
    }
};

using Lines = std::vector<std::string>;

TEST_F(AircraftManagerTest, ACompletedUnknownAircraftMovesToTheKnownListAndTheDatabase) {
    writeData("extra/icao24plus.txt", "3C0001 D-MAIN\tB738\tBoeing 737-800\r\n");
    // The last line of the known list has no line end; the new line must not join it.
    writeData("extra/icao24plus1.txt", "4B1234\tHB-ABC\tA320\tAirbus A320");
    AircraftDatabase& db = parts.airframes;
    db.LoadJets(false);
    db.LoadJets(true);
    // Each report adds a line with the address and its country, the name padded to ten characters;
    // "Switzerland" has eleven and stays whole. 000001 belongs to no country and is listed as
    // "ufo".
    for (uint32_t address : {0x3C6586u, 0x000001u, 0x4B1235u}) db.reportufo(address);
    const std::string unknownBefore = readData("extra/airframesunknown.txt");
    ASSERT_EQ(unknownBefore,
              "3C6586:Germany   :::\r\n000001:ufo       :::\r\n4B1235:Switzerland:::\r\n");

    manager->FormCreate();
    EXPECT_EQ(manager->unknownList().caption, "my list of 3 unknown aircraft");
    EXPECT_EQ(manager->knownList().caption, "my list of 1 known aircraft");

    // The page has the address in small letters; the list must get it in capitals.
    savePage("AIRFRAMES_3C6586.html", registryPage("D-AIBA", "A319", "Airbus A319-112", "3c6586"));
    // With false the manager also says when it found no page to use; with true it keeps quiet
    // about that.
    manager->HtmlToExtra(false);

    EXPECT_EQ(readData("extra/icao24plus1.txt"),
              "4B1234\tHB-ABC\tA320\tAirbus A320\r\n3C6586\tD-AIBA\tA319\tAirbus A319-112\r\n");
    // The address has left the unknown list because it is now in the known one.
    EXPECT_EQ(readData("extra/airframesunknown.txt"),
              "000001:ufo       :::\r\n4B1235:Switzerland:::\r\n");
    EXPECT_FALSE(pageExists("AIRFRAMES_3C6586.html"));
    EXPECT_EQ(info(), Lines{"1 entry removed from list of unknown aircraft"});
    EXPECT_EQ(manager->unknownList().caption, "my list of 2 unknown aircraft");
    EXPECT_EQ(manager->knownList().caption, "my list of 2 known aircraft");
    EXPECT_EQ(manager->knownList().lines.back(), "3C6586\tD-AIBA\tA319\tAirbus A319-112");

    // The running database takes the new entry at its next load.
    EXPECT_FALSE(db.findairframe(0x3C6586).found);
    db.LoadJets(false);
    db.LoadJets(true);
    const AirframeRecord r = db.findairframe(0x3C6586);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.registration, "D-AIBA");
    EXPECT_EQ(r.type, "A319");
    EXPECT_EQ(r.subType, "Airbus A319-112");
    EXPECT_EQ(db.findairframe(0x4B1234).registration, "HB-ABC");

    // The station notices the rewritten list: an address it still lists is not added again.
    db.reportufo(0x4B1235);
    // An address on neither list, which shows that new lines still go to the end of the rewritten
    // file.
    db.reportufo(0x3C0002);
    EXPECT_EQ(readData("extra/airframesunknown.txt"),
              "000001:ufo       :::\r\n4B1235:Switzerland:::\r\n3C0002:Germany   :::\r\n");
}

TEST_F(AircraftManagerTest, TheFirstKnownListIsCreatedWithThePage) {
    // This file name holds no address, so A0B1C2 can only come from the table in the page.
    savePage("AIRFRAMES1.htm", registryPage("N123AB", "C172", "Cessna 172", "A0B1C2"));
    manager->HtmlToExtra(true);
    EXPECT_EQ(readData("extra/icao24plus1.txt"), "A0B1C2\tN123AB\tC172\tCessna 172\r\n");
    EXPECT_FALSE(dataExists("extra/airframesunknown.txt"));  // not made by the manager
    EXPECT_TRUE(info().empty());  // no unknown list to remove the address from
}

TEST_F(AircraftManagerTest, PagesWithoutAUsableAddressStayAndAreSkipped) {
    // "3C65ZZ" is not hexadecimal, so this page has a fitting name but no address to use.
    savePage("AIRFRAMES_a.htm", registryPage("D-AIBA", "A319", "Airbus", "3C65ZZ"));
    // The other way round: a good address in a file whose name does not begin with AIRFRAMES.
    savePage("notes.htm", registryPage("D-AIBB", "A319", "Airbus", "3C6587"));
    manager->HtmlToExtra(true);
    EXPECT_TRUE(info().empty());  // a quiet run says nothing
    manager->HtmlToExtra(false);
    EXPECT_EQ(info(), Lines{"no usabele HTML-file"});
    EXPECT_TRUE(pageExists("AIRFRAMES_a.htm"));
    EXPECT_TRUE(pageExists("notes.htm"));
    EXPECT_FALSE(dataExists("extra/icao24plus1.txt"));

    // A usable page behind the unusable one is still taken over.
    savePage("airframes_b.HTM", registryPage("D-AIBC", "A319", "Airbus", "3C6588"));
    manager->HtmlToExtra(true);
    EXPECT_EQ(readData("extra/icao24plus1.txt"), "3C6588\tD-AIBC\tA319\tAirbus\r\n");
    EXPECT_FALSE(pageExists("airframes_b.HTM"));
    EXPECT_TRUE(pageExists("AIRFRAMES_a.htm"));
}

TEST_F(AircraftManagerTest, AKnownListThatCannotBeWrittenKeepsThePageAndTheUnknownList) {
    // A folder at the list's path makes opening it as a file fail.
    std::filesystem::create_directories(folder() + "extra/icao24plus1.txt");  // not a file
    writeData("extra/airframesunknown.txt", "3C6586:Germany   :::\r\n");
    savePage("AIRFRAMES1.htm", registryPage("D-AIBA", "A319", "Airbus", "3C6586"));
    manager->HtmlToExtra(true);
    // Reported although the run was started as a quiet one.
    EXPECT_EQ(info(), Lines{"can not open file of known aircraft"});
    // The page and the unknown entry may go only after the known list has been written; otherwise
    // the aircraft would be lost from all three places.
    EXPECT_TRUE(pageExists("AIRFRAMES1.htm"));
    EXPECT_EQ(readData("extra/airframesunknown.txt"), "3C6586:Germany   :::\r\n");
}

TEST_F(AircraftManagerTest, RewritingTheListsLeavesOutTheirLines) {
    struct RewriteCase {
        const char* what;
        const char* file;
        std::string before;
        std::function<void(AircraftManager&)> run;
        std::string after;
        Lines info;
    };
    // First case: the two "ufo" lines go, "short" stays, and the last line gains a line end.
    // Second: six digits are compared, so the text after the tab is ignored, and both lines with
    // 3C6586 go. Third: the first entry of an address wins whatever its case, so two repeats go,
    // with the blank line and "zzz" making 4. Fourth: nothing goes, so the file is not rewritten
    // and its bare LF stays.
    const RewriteCase cases[] = {
        {"Erase all UFOs", "extra/airframesunknown.txt",
         "3C6586:Germany   :::\r\n000001:ufo       :::\r\nF00002:ufo       :::\n"
         "short\r\n4B1235:Switzerland:::",
         [](AircraftManager& m) { m.eraseAllUfos(); },
         "3C6586:Germany   :::\r\nshort\r\n4B1235:Switzerland:::\r\n", Lines{"2 ufos removed"}},
        {"one address of the unknown list", "extra/airframesunknown.txt",
         "3C6586:Germany   :::\r\n4B1235:Switzerland:::\r\n3C6586:Germany   :::\r\n",
         [](AircraftManager& m) { m.eraseufo("3C6586\tD-AIBA"); }, "4B1235:Switzerland:::\r\n",
         Lines{"2 entry removed from list of unknown aircraft"}},
        {"check list of known aircraft", "extra/icao24plus1.txt",
         "3C6586\tD-AIBA\tA319\r\n4B1234\tHB-ABC\r\n3c6586\tD-LATER\r\n"
         "no address\r\n3C6586\tD-AGAIN\r\n\r\nzzz\r\n",
         [](AircraftManager& m) { m.CleanExtrafile(); },
         "3C6586\tD-AIBA\tA319\r\n4B1234\tHB-ABC\r\nno address\r\n",
         Lines{"4 entry(s) removed from list of known aircraft"}},
        {"nothing to leave out", "extra/icao24plus1.txt", "3C6586\tD-AIBA\n",
         [](AircraftManager& m) { m.CleanExtrafile(); },
         "3C6586\tD-AIBA\n",  // untouched
         Lines{"0 entry(s) removed from list of known aircraft"}},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager serves all the cases, so the messages of the case before have to go.
        manager->infoMemo.clear();
        writeData(c.file, c.before);
        c.run(*manager);
        EXPECT_EQ(readData(c.file), c.after);
        EXPECT_EQ(info(), c.info);
    }
    // The last case leaves one entry, and the list on show must have followed the file.
    const Lines shown = manager->knownList().lines;
    EXPECT_EQ(shown, Lines{"3C6586\tD-AIBA"});
    // Only the list files themselves are left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder() + "extra")) {
        (void)entry;
        ++files;
    }
    // The cases use two list files between them; a third would be a working copy left behind by a
    // rewrite.
    EXPECT_EQ(files, 2);
}

// A rewrite that would keep only the start of an overlong line loses the rest of the user's
// list: such a list stays as it is.
TEST_F(AircraftManagerTest, AListWithALineTooLongToKeepWholeIsNotRewritten) {
    // 70007 characters before the line end.
    const std::string overlong = "3C6586\t" + std::string(70000, 'x') + "\r\n";
    struct OverlongCase {
        const char* file;
        std::string content;
        std::function<void(AircraftManager&)> run;
        const char* info;
    };
    // Both files also hold a line that the rewrite would normally drop, a repeated 3C6586 and a
    // ufo. An unchanged file therefore means that the rewrite was refused, not that there was
    // nothing to do.
    const OverlongCase cases[] = {
        {"extra/icao24plus1.txt", overlong + "3C6586\tD-AGAIN\r\n",
         [](AircraftManager& m) { m.CleanExtrafile(); }, "can not open file of known aircraft"},
        {"extra/airframesunknown.txt", overlong + "000001:ufo       :::\r\n",
         [](AircraftManager& m) { m.eraseAllUfos(); }, "can not open file of unknown aircraft"},
    };
    for (const OverlongCase& c : cases) {
        SCOPED_TRACE(c.file);
        manager->infoMemo.clear();
        writeData(c.file, c.content);
        c.run(*manager);
        // Compared inside EXPECT_TRUE so that a failure does not print 70000 characters.
        EXPECT_TRUE(readData(c.file) == c.content) << "the list was rewritten";
        EXPECT_EQ(info(), Lines{c.info});
    }
}

TEST_F(AircraftManagerTest, MissingListsAreShownAndReportedAndNotCreated) {
    manager->FormCreate();
    EXPECT_EQ(manager->unknownList().lines, Lines{"##  no File ##"});
    // Without a file the caption gives no count, unlike the "my list of 3 unknown aircraft" of a
    // loaded list.
    EXPECT_EQ(manager->unknownList().caption, "my list of unknown aircraft");
    EXPECT_EQ(manager->knownList().lines, Lines{"##  no File ##"});
    manager->eraseAllUfos();
    manager->CleanExtrafile();
    // Adds no message: three calls, but the two lines below come from the first two.
    manager->eraseufo("3C6586");
    EXPECT_EQ(info(), (Lines{"can not open file of unknown aircraft",
                             "can not open file of known aircraft"}));
    EXPECT_FALSE(dataExists("extra/airframesunknown.txt"));
    EXPECT_FALSE(dataExists("extra/icao24plus1.txt"));
}

TEST_F(AircraftManagerTest, TheWholeUnknownListGoesOnlyWhenTheUserAgrees) {
    writeData("extra/airframesunknown.txt", "3C6586:Germany   :::\r\n");
    manager->Loadufofile();
    manager->eraseAllUnknown();
    // Asked once and answered no, so the file and the list on show stay.
    EXPECT_EQ(answers.questions,
              Lines{"Warning: Do you really want to erase the list of unknown aircraft?"});
    EXPECT_TRUE(dataExists("extra/airframesunknown.txt"));
    EXPECT_EQ(manager->unknownList().caption, "my list of 1 unknown aircraft");

    answers.answer = true;
    manager->eraseAllUnknown();
    EXPECT_FALSE(dataExists("extra/airframesunknown.txt"));
    EXPECT_EQ(manager->unknownList().lines, Lines{"##  no File ##"});
    EXPECT_EQ(manager->unknownList().caption, "my list of unknown aircraft");
    // A successful erase is not reported in the memo.
    EXPECT_TRUE(info().empty());
    // The answer is still yes, but the file is gone, and this failure is reported.
    manager->eraseAllUnknown();
    EXPECT_EQ(info(), Lines{"can not erase file of unknown aircraft"});
}

TEST_F(AircraftManagerTest, APickedPageSetsTheFolderOfSavedPages) {
    manager->htmlFilePicked("/home/user/registry pages/AIRFRAMES1.htm");
    // Everything up to and including the last slash is kept, so blanks in a folder name do no
    // harm.
    EXPECT_EQ(htmlFolder, "/home/user/registry pages/");
    EXPECT_EQ(info(), Lines{"Path: /home/user/registry pages/"});
}

// "download new aircraft-database" from a local web server.
class DatabaseDownloadTest : public AircraftManagerTest {
  protected:
    void SetUp() override {
        AircraftManagerTest::SetUp();
        // Set after the manager was made, so the manager must look the address up when it
        // downloads. The slash belongs to the address; the requests seen below begin with a single
        // one.
        web.download = server.address() + "/";
        // The entry 000000 is no aircraft: its text names the edition, which the manager shows
        // after a download.
        writeData("extra/icao24plus.txt", "000000 edition 1\r\n3C0001 D-OLD\tB738\r\n");
        // The user's own entry for 3C0002, an address that the archive below lists as D-MAIN.
        writeData("extra/icao24plus1.txt", "3C0002 D-MINE\tA319\r\n");
        parts.airframes.LoadJets(false);
        parts.airframes.LoadJets(true);
    }
    std::string databaseZip() {
        // Made outside "extra", where the manager would take it for an archive that is already
        // there.
        const std::string zip = folder() + "made.zip";
        // ASSERT_TRUE cannot be used here, as it needs a function that returns nothing.
        EXPECT_TRUE(
            testsupport::writeZip(zip, {{"icao24plus.txt",
                                         "000000 edition 2026-05-01\r\n3C0001 D-NEW\tA320\r\n"
                                         "3C0002 D-MAIN\tA320\r\n4B0001 HB-NEW\tA320\r\n"}}));
        return readFile(zip);
    }
    std::string registrationOf(uint32_t address) const {
        return parts.airframes.findairframe(address).registration.str();
    }

    // Declared before the server, so the application object exists before the server starts to
    // listen and is still there when its sockets go.
    testsupport::ScopedCoreApplication app;
    testsupport::LocalHttpServer server;
};

TEST_F(DatabaseDownloadTest, ANewDatabaseIsFetchedExpandedAndLoaded) {
    server.serve("/img/files/icao24plus.zip", {200, databaseZip()});
    // The server answers on this same thread, so the call has to run the event loop while it
    // waits, or no reply would come.
    manager->Downloadicao24plus();
    EXPECT_EQ(server.requests(), Lines{"/img/files/icao24plus.zip"});
    EXPECT_EQ(info(), (Lines{"1 file downloaded", "       edition 2026-05-01"}));
    // The archive goes once it is expanded; one left behind would be used again in place of the
    // next download, as the following test shows.
    EXPECT_FALSE(dataExists("extra/icao24plus.zip"));
    EXPECT_EQ(registrationOf(0x3C0001), "D-NEW");
    EXPECT_EQ(registrationOf(0x4B0001), "HB-NEW");
    EXPECT_EQ(registrationOf(0x3C0002), "D-MINE");  // the user's additions still win
    EXPECT_EQ(parts.airframes.count(), 4);
}

TEST_F(DatabaseDownloadTest, AnArchiveLeftByAnEarlierAttemptIsExpandedWithoutTheNetwork) {
    writeData("extra/icao24plus.zip", databaseZip());
    manager->Downloadicao24plus();
    // No answer was set, so a request would have got a 404; the empty list shows that none was
    // made.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(info().front(), "1 file downloaded");
    EXPECT_EQ(registrationOf(0x4B0001), "HB-NEW");
}

TEST_F(DatabaseDownloadTest, TheUsersOwnListsAreNotReplacedByTheArchive) {
    writeData("extra/airframesunknown.txt", "3C0003\r\n");
    const std::string zip = folder() + "made.zip";
    // Two entries bear the names of the user's lists: one in capitals, to show that case does not
    // matter, and one empty, which would wipe the unknown list if it were written.
    ASSERT_TRUE(testsupport::writeZip(
        zip, {{"icao24plus.txt", "000000 edition 2\r\n3C0001 D-NEW\tA320\r\n"},
              {"ICAO24PLUS1.TXT", "3C0002 D-THEIRS\tA320\r\n"},
              {"airframesunknown.txt", ""}}));
    server.serve("/img/files/icao24plus.zip", {200, readFile(zip)});
    manager->Downloadicao24plus();
    // The entries left out are counted and reported, while icao24plus.txt from the same archive is
    // still taken.
    EXPECT_EQ(info(), (Lines{"1 file downloaded", "## icao24plus.zip: 2 entries left out",
                             "       edition 2"}));
    EXPECT_EQ(readData("extra/icao24plus1.txt"), "3C0002 D-MINE\tA319\r\n");
    EXPECT_EQ(readData("extra/airframesunknown.txt"), "3C0003\r\n");
    EXPECT_EQ(registrationOf(0x3C0001), "D-NEW");
    EXPECT_EQ(registrationOf(0x3C0002), "D-MINE");
}

TEST_F(DatabaseDownloadTest, AFailedDownloadSaysSoAndKeepsTheDatabase) {
    server.serve("/img/files/icao24plus.zip", {404, "missing"});
    manager->Downloadicao24plus();
    EXPECT_EQ(info(), Lines{"## download failed"});
    // The body of the error reply must not be kept as an archive.
    EXPECT_FALSE(dataExists("extra/icao24plus.zip"));
    EXPECT_EQ(readData("extra/icao24plus.txt"), "000000 edition 1\r\n3C0001 D-OLD\tB738\r\n");
    EXPECT_EQ(registrationOf(0x3C0001), "D-OLD");

    // A reply that is no archive is expanded to nothing and leaves the database as it was.
    server.serve("/img/files/icao24plus.zip", {200, "<html>not here</html>"});
    manager->infoMemo.clear();
    manager->Downloadicao24plus();
    // The edition shown is that of the old file, which is still in place.
    EXPECT_EQ(info(), (Lines{"0 file downloaded", "## icao24plus.zip is no zip archive",
                             "       edition 1"}));
    // The useless reply is removed too; if it stayed, the next attempt would try to expand it
    // instead of asking the server again.
    EXPECT_FALSE(dataExists("extra/icao24plus.zip"));
    EXPECT_EQ(registrationOf(0x3C0001), "D-OLD");
}

}  // namespace
