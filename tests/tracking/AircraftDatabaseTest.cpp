/*
 * Writes small data files into a station's folder, has the database load them or report against
 * them, and compares the lookups, memo lines, warnings and files that result. Airframe records
 * come from a main list, which replaces what was loaded before, and an optional additions list,
 * which extends it; countries come from a block file or, without one, from a built-in table. The
 * report calls append to a list of unknown aircraft and to daily logs, whose names and times
 * follow the station's test clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TrackingTestSupport.h"
#include "tracking/AircraftDatabase.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

class AircraftDatabaseTest : public StationTest {
  protected:
    AircraftDatabase& db = parts.airframes;

    // The main list has to be loaded first, since LoadJets(true) adds to the records that
    // LoadJets(false) has just put in place. Without additions the second call is expected to
    // change nothing.
    void load(const std::string& main, const std::string* additions = nullptr) {
        writeData("extra/icao24plus.txt", main);
        if (additions) writeData("extra/icao24plus1.txt", *additions);
        db.LoadJets(false);
        db.LoadJets(true);
    }
    std::string registrationOf(uint32_t address) const {
        const AirframeRecord r = db.findairframe(address);
        return r.found ? r.registration.str() : "(not found)";
    }
};

TEST_F(AircraftDatabaseTest, LoaderReadsTheFieldsOfEachLine) {
    load(
        "3c6586 D-AIBA\tA319\tAirbus A319-112\r\n"  // lower-case hex, CR LF
        "3C6587,D-AIBB\tA320\n"                     // any separator, no sub-type
        "XYZXYZ D-BAD\tB738\tnot hex\r\n"           // reads as address 0
        "000000 D-ZERO\tB738\tzero\r\n"
        "4B1234 HB-ABCDEFGHIJKLMNOPQ\tTYPE567890123456789\t"
        "Sub-type of forty characters, cut to 32\r\n"
        "4B1235 HB-ONLY\n"
        "4CA000");
    // Seven lines give five records: the two whose address reads as 0 are dropped, while the last
    // line, a bare address without a line end, still counts. The five addresses ascend, so the
    // sorted part covers them all.
    EXPECT_EQ(db.count(), 5);
    EXPECT_EQ(db.sortedEnd(), 5);
    EXPECT_TRUE(parts.memo1.contains("5 Aircrafts loaded"));

    const AirframeRecord a = db.findairframe(0x3C6586);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.address, 0x3C6586u);
    EXPECT_EQ(a.registration, "D-AIBA");
    EXPECT_EQ(a.type, "A319");
    EXPECT_EQ(a.subType, "Airbus A319-112");

    const AirframeRecord b = db.findairframe(0x3C6587);
    EXPECT_EQ(b.type, "A320");
    EXPECT_TRUE(b.subType.empty());

    const AirframeRecord cut = db.findairframe(0x4B1234);
    // Registration and type are cut to 16 characters, so of the 17 letters after "HB-" the first
    // 13 remain.
    EXPECT_EQ(cut.registration, "HB-ABCDEFGHIJKLM");
    EXPECT_EQ(cut.type, "TYPE567890123456");
    EXPECT_EQ(cut.subType, "Sub-type of forty characters, cu");

    EXPECT_EQ(registrationOf(0x4B1235), "HB-ONLY");
    EXPECT_TRUE(db.findairframe(0x4CA000).found);
    EXPECT_FALSE(db.findairframe(0).found);
    EXPECT_FALSE(db.findairframe(0x3C6588).found);
}

TEST_F(AircraftDatabaseTest, AdditionsWinOverTheMainFile) {
    // The first addition continues the ascending order (it equals the last main address);
    // the second starts the unsorted tail.
    const std::string additions =
        "3C0003 ADD-3\tA320\r\n"
        "3C0002 ADD-2\tA320\r\n"
        "3C0002 ADD-2B\tA320\r\n"
        "4B0001 ADD-NEW\tA320\r\n";
    load("3C0001 MAIN-1\tB738\r\n3C0002 MAIN-2\tB738\r\n3C0003 MAIN-3\tB738\r\n", &additions);
    EXPECT_EQ(db.count(), 7);
    // The records stand as 3C0001, 3C0002, 3C0003, 3C0003, then 3C0002 breaks the order at index
    // 4. 4B0001 belongs to the tail although it is larger than everything before it, because the
    // sorted part ends at the first break.
    EXPECT_EQ(db.sortedEnd(), 4);
    EXPECT_TRUE(parts.memo1.contains("7 Aircrafts loaded"));
    EXPECT_EQ(registrationOf(0x3C0001), "MAIN-1");
    EXPECT_EQ(registrationOf(0x3C0002), "ADD-2");  // the first of the tail in file order
    EXPECT_EQ(registrationOf(0x3C0003), "ADD-3");
    EXPECT_EQ(registrationOf(0x4B0001), "ADD-NEW");
}

TEST_F(AircraftDatabaseTest, ASingleAdditionWins) {
    const std::string additions = "3C0002 ADD-2\tA320\r\n";
    // The tail is a single record here, at index 3, right behind the sorted part. It must still
    // take precedence over the sorted part, or MAIN-2 would come back.
    load("3C0001 MAIN-1\r\n3C0002 MAIN-2\r\n3C0003 MAIN-3\r\n", &additions);
    EXPECT_EQ(db.sortedEnd(), 3);
    EXPECT_EQ(registrationOf(0x3C0002), "ADD-2");
}

TEST_F(AircraftDatabaseTest, SortedEndMarksTheFirstBreakInTheOrder) {
    // A single record has a sorted end of 0, not 1, so a lookup cannot rely on the sorted part
    // alone. In the last case 3C0002 breaks the order at index 2, and 3C0004 after it counts as
    // tail too.
    const struct {
        const char* main;
        int count, sortedEnd;
    } cases[] = {
        {"", 0, 0},
        {"3C0001 ONE\r\n", 1, 0},
        {"3C0001 A\r\n3C0002 B\r\n3C0003 C\r\n", 3, 3},
        {"3C0001 A\r\n3C0003 C\r\n3C0002 B\r\n3C0004 D\r\n", 4, 2},
    };
    for (const auto& c : cases) {
        load(c.main);
        EXPECT_EQ(db.count(), c.count) << c.main;
        EXPECT_EQ(db.sortedEnd(), c.sortedEnd) << c.main;
        // The cases use consecutive addresses from 3C0001 on, so the count alone gives the range
        // to look up. It takes in records on both sides of the sorted end; for the empty list the
        // loop does nothing.
        for (uint32_t address = 0x3C0001; address < 0x3C0001 + uint32_t(c.count); ++address)
            EXPECT_TRUE(db.findairframe(address).found) << c.main << std::hex << address;
    }
    EXPECT_FALSE(db.findairframe(0x3C0005).found);
}

TEST_F(AircraftDatabaseTest, MissingMainFileIsReportedAndEmptiesNothingElse) {
    load("3C0001 KEPT\r\n");
    std::filesystem::remove(folder() + "extra/icao24plus.txt");
    // The file disappears after a good load. The failed load has to report it twice, by warning
    // box and by memo line, and must not clear the records before it knows that the file can be
    // read.
    db.LoadJets(false);
    const std::string path = folder() + "extra/icao24plus.txt";
    EXPECT_EQ(messageBox.warnings, std::vector<std::string>{"Datei " + path + " nicht auffindbar"});
    EXPECT_TRUE(parts.memo1.contains("###load error: " + path));
    EXPECT_EQ(registrationOf(0x3C0001), "KEPT");
}

TEST_F(AircraftDatabaseTest, MissingAdditionsFileIsPassedOverSilently) {
    writeData("extra/icao24plus.txt", "3C0001 MAIN\r\n");
    db.LoadJets(false);
    const std::size_t memoLines = parts.memo1.count();
    db.LoadJets(true);
    EXPECT_EQ(parts.memo1.count(), memoLines);
    EXPECT_TRUE(messageBox.warnings.empty());
    EXPECT_EQ(db.count(), 1);
}

TEST_F(AircraftDatabaseTest, APathThatExistsInTheCurrentFolderIsPreferred) {
    QTemporaryDir current;
    writeFile(current.path().toStdString() + "/extra/icao24plus.txt", "3C0001 CURRENT\r\n");
    writeData("extra/icao24plus.txt", "3C0001 PROGRAM\r\n");
    const auto before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the first check.
    // Otherwise the second load, and later tests in the same run, would still start from this
    // temporary folder.
    std::filesystem::current_path(current.path().toStdString());
    db.LoadJets(false);
    std::filesystem::current_path(before);
    EXPECT_EQ(registrationOf(0x3C0001), "CURRENT");
    db.LoadJets(false);
    EXPECT_EQ(registrationOf(0x3C0001), "PROGRAM");
}

TEST_F(AircraftDatabaseTest, BlockLinesGiveAddressRanges) {
    // A pattern fixes the leading bits and leaves the dashes open: 001111 and 18 dashes give
    // 3C0000 to 3FFFFF. Bits past the 24th are ignored, and so are digits after the first dash,
    // which makes 1010-0101 the range A00000 to AFFFFF. The empty line and the one without a tab
    // are not counted, which leaves eight.
    writeData("extra/state_icao24.txt",
              "Germany \t001111------------------\r\n"
              "Inside Germany\t0011110000000000--------\r\n"  // later line: Germany wins
              "no tab on this line\r\n"
              "\r\n"
              "United Kingdom \t010000------------------\n"
              "Democratic People's Republic of Korea \t01110010000-------------\r\n"
              "Twenty characters ab\t0111000-----------------\r\n"
              "Netherlands, Kingdom of the \t010010000---------------\r\n"
              "Too many bits\t1111111111111111111111111111\r\n"
              "Bits 1-0 after\t1010-0101\r\n");
    db.Loadicao24();
    EXPECT_EQ(db.blockCount(), 8);
    EXPECT_TRUE(parts.memo1.contains("8 AA24-areas loaded"));
    // Short names are padded with blanks to ten characters and long ones cut to 14, while some
    // states get a short form such as UK. Pairs like 721FFF and 722000 test the last address of a
    // block and the one after it. 1000000 needs more than 24 bits and must give ufo.
    const struct {
        uint32_t address;
        const char* country;
    } cases[] = {
        {0x3BFFFF, "ufo       "},  // France only in the built-in table
        {0x3C0000, "Germany   "},     {0x3C6586, "Germany   "},     {0x3C0001, "Germany   "},
        {0x3FFFFF, "Germany   "},     {0x400000, "UK        "},     {0x43FFFF, "UK        "},
        {0x440000, "ufo       "},     {0x720000, "DPR Korea "},     {0x721FFF, "DPR Korea "},
        {0x722000, "ufo       "},     {0x700000, "Twenty charact"}, {0x480000, "Netherlands"},
        {0xFFFFFF, "Too many bits"},  {0xFFFFFE, "ufo       "},     {0xA00000, "Bits 1-0 after"},
        {0xAFFFFF, "Bits 1-0 after"}, {0xB00000, "ufo       "},     {0x1000000, "ufo       "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.AA2Land(c.address), c.country) << std::hex << c.address;
}

TEST_F(AircraftDatabaseTest, SmallBlocksSideBySideEachKeepTheirAddresses) {
    // Blocks of 16, 2 and 256 addresses next to and inside one another within a few
    // thousand addresses, and one block that holds the very last address.
    writeData("extra/state_icao24.txt",
              "Sixteen\t10100000000000000001----\r\n"       // 0xA00010..0xA0001F
              "Next sixteen\t10100000000000000010----\r\n"  // 0xA00020..0xA0002F
              "Two\t10100000000000001111110-\r\n"           // 0xA000FC..0xA000FD
              "Page\t1010000000000001--------\r\n"          // 0xA00100..0xA001FF
              "Inside\t10100000000000011000----\r\n"        // within the page: it wins
              "Last\t11111111111111111111111-\r\n");        // 0xFFFFFE..0xFFFFFF
    db.Loadicao24();
    // There is no branch for the inner block at A00180, because Page stands earlier in the file
    // and keeps those 16 addresses. The branch for Last needs no upper bound, as the second sweep
    // ends at FFFFFF.
    auto expected = [](uint32_t a) -> std::string {
        if (a >= 0xA00010 && a <= 0xA0001F) return "Sixteen   ";
        if (a >= 0xA00020 && a <= 0xA0002F) return "Next sixteen";
        if (a == 0xA000FC || a == 0xA000FD) return "Two       ";
        if (a >= 0xA00100 && a <= 0xA001FF) return "Page      ";
        if (a >= 0xFFFFFE) return "Last      ";
        return "ufo       ";
    };
    // Walks 12288 addresses in a row, so a block that spills over its edge or hides a neighbour
    // shows up. ASSERT ends the test at the first wrong address instead of printing thousands.
    for (uint32_t a = 0x9FF000; a < 0xA02000; ++a)
        ASSERT_EQ(db.AA2Land(a), expected(a)) << std::hex << a;
    for (uint32_t a = 0xFFF000; a <= 0xFFFFFF; ++a)
        ASSERT_EQ(db.AA2Land(a), expected(a)) << std::hex << a;
}

TEST_F(AircraftDatabaseTest, BuiltInCountriesWithoutABlockFile) {
    db.Loadicao24();
    const std::string path = folder() + "extra/state_icao24.txt";
    EXPECT_EQ(messageBox.warnings, std::vector<std::string>{"Datei " + path + " nicht auffindbar"});
    EXPECT_TRUE(parts.memo1.contains("###load error: " + path));
    // The failed load must leave the built-in table in use. Neighbours such as 0C2FFF and 0C3000
    // are the last address of a range and the first one outside it.
    const struct {
        uint32_t address;
        const char* country;
    } cases[] = {
        {0x3C6586, "Germany   "},   {0x000001, "ufo       "}, {0x008000, "South Africa"},
        {0x00FFFF, "South Africa"}, {0x0C2FFF, "Panama    "}, {0x0C3000, "ufo       "},
        {0x400000, "UK        "},   {0x4D03FF, "Luxembourg"}, {0x4D0400, "ufo       "},
        {0x601800, "Turkmenistan"}, {0x718000, "Korea Rep."}, {0x899000, "Taiwan    "},
        {0xAFFFFF, "USA       "},   {0xB00000, "ufo       "}, {0xFFFFFF, "ufo       "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.AA2Land(c.address), c.country) << std::hex << c.address;
}

TEST_F(AircraftDatabaseTest, UnknownAddressIsListedOnce) {
    db.reportufo(0x3C6586);
    db.reportufo(0x3C6586);
    db.reportufo(0xA0B1C2);
    EXPECT_EQ(readData("extra/airframesunknown.txt"),
              "3C6586:Germany   :::\r\n"
              "A0B1C2:USA       :::\r\n");
}

TEST_F(AircraftDatabaseTest, UnknownListEditedByOthersIsReadAgain) {
    // An address counts as listed whatever the letter case and line end of its line, so this
    // report must leave the file byte for byte as it is.
    writeData("extra/airframesunknown.txt", "4b1234:Switzerland:::\n");  // no CR, lower case
    db.reportufo(0x4B1234);
    EXPECT_EQ(readData("extra/airframesunknown.txt"), "4b1234:Switzerland:::\n");

    // The aircraft manager takes the address off the list: it is listed again.
    writeData("extra/airframesunknown.txt", "");
    db.reportufo(0x4B1234);
    EXPECT_EQ(readData("extra/airframesunknown.txt"), "4B1234:Switzerland:::\r\n");

    // Another program appends an address: it is not listed twice.
    writeData("extra/airframesunknown.txt", "4B1234:Switzerland:::\r\n3C0001:Germany   :::\r\n");
    db.reportufo(0x3C0001);
    EXPECT_EQ(readData("extra/airframesunknown.txt"),
              "4B1234:Switzerland:::\r\n3C0001:Germany   :::\r\n");
}

// A station without a database lists every address it hears; the list outlives the run.
TEST_F(AircraftDatabaseTest, LongUnknownListIsReadOnceAndAppendedTo) {
    std::string list;
    char line[32];
    for (uint32_t a = 0; a < 30000; ++a) {
        std::snprintf(line, sizeof line, "%06X:ufo       :::\r\n", 0x100000 + a);
        list += line;
    }
    writeData("extra/airframesunknown.txt", list);

    // Aircraft already listed and new ones in turn, each heard more than once.
    for (int round = 0; round < 2; ++round)
        for (uint32_t a = 0; a < 10000; ++a) {
            db.reportufo(0x100000 + a * 3);
            db.reportufo(0x800000 + a);
        }
    // The loops made 40000 reports, yet the list was read once: the database has to remember the
    // addresses and must not take its own appends for a change made by another program.
    EXPECT_EQ(db.unknownListReads(), 1);

    const std::string after = readData("extra/airframesunknown.txt");
    // This has to stop the test on failure: if the file were shorter than the list, the substr
    // call further down would throw.
    ASSERT_EQ(after.substr(0, list.size()), list);
    std::string added;
    for (uint32_t a = 0; a < 10000; ++a) {
        std::snprintf(line, sizeof line, "%06X:%s:::\r\n", 0x800000 + a,
                      db.AA2Land(0x800000 + a).c_str());
        added += line;
    }
    EXPECT_EQ(after.substr(list.size()), added);

    // Another program changes the file: it is read again, once.
    writeData("extra/airframesunknown.txt", "900000:ufo       :::\r\n");
    db.reportufo(0x900000);
    db.reportufo(0x900001);
    db.reportufo(0x900000);
    EXPECT_EQ(db.unknownListReads(), 2);
    EXPECT_EQ(readData("extra/airframesunknown.txt"),
              "900000:ufo       :::\r\n900001:ufo       :::\r\n");
}

TEST_F(AircraftDatabaseTest, SeenLogLinesByteForByte) {
    db.reportseen(0x3C6586, "D-AIBA", "A319", "Airbus A319-112", '>', "");
    EXPECT_FALSE(dataExists("log"));  // the log is off by default

    parts.options.logDetected = true;
    db.reportseen(0x3C6586, "D-AIBA", "A319", "Airbus A319-112", '>', "");
    parts.clock.advanceSeconds(83);
    db.reportseen(0x3C6586, "D-AIBA", "A319", "Airbus A319-112", '<', "DLH4AB  ");
    EXPECT_EQ(readData("log/airframesseen-260504.txt"),
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t> 10:00:00\t\r\n"
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t< 10:01:23\tDLH4AB  \r\n");

    // One second past midnight on the station's clock, the lines go to a new file, because the
    // file name carries the day.
    parts.clock.set(makeDayTime(2026, 5, 5, 0, 0, 1));
    db.reportseen(0x00AB12, "#South Africa", "", "", '>', "");
    EXPECT_EQ(readData("log/airframesseen-260505.txt"),
              "00AB12\t#South Africa\t\t\t> 00:00:01\t\r\n");
}

TEST_F(AircraftDatabaseTest, SelectLogTakesEachAircraftOncePerDay) {
    db.reportselect(0x3C6586, "D-AIBA", "A319", "Airbus A319-112");
    EXPECT_FALSE(dataExists("log"));  // the log is off by default

    parts.options.logSelected = true;
    // The call made while the log was off must not use up the aircraft's entry for the day, so
    // this one is written at 10:00:00. The repeat five seconds later is left out, and only the
    // other aircraft gets a line at 10:00:05.
    db.reportselect(0x3C6586, "D-AIBA", "A319", "Airbus A319-112");
    parts.clock.advanceSeconds(5);
    db.reportselect(0x3C6586, "D-AIBA", "A319", "Airbus A319-112");
    db.reportselect(0xA0B1C2, "#USA       ", "", "");
    EXPECT_EQ(readData("log/airframesselect-260504.txt"),
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t10:00:00\r\n"
              "A0B1C2\t#USA       \t\t\t10:00:05\r\n");

    parts.clock.set(makeDayTime(2026, 5, 5, 8, 0, 0));
    db.reportselect(0x3C6586, "D-AIBA", "A319", "Airbus A319-112");
    EXPECT_EQ(readData("log/airframesselect-260505.txt"),
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t08:00:00\r\n");
}

TEST_F(AircraftDatabaseTest, RecordFileThatCannotBeWrittenThrows) {
    // Both logs have to be on, since a report whose log is off writes nothing and so would not
    // throw. The unknown list needs neither option.
    parts.options.logDetected = true;
    parts.options.logSelected = true;
    blockFolder("extra");
    blockFolder("log");
    const std::function<void()> reports[] = {
        [&] { db.reportufo(0x3C6586); },
        [&] { db.reportseen(0x3C6586, "D-AIBA", "A319", "", '>', ""); },
        [&] { db.reportselect(0x3C6586, "D-AIBA", "A319", ""); },
    };
    for (const auto& report : reports) EXPECT_THROW(report(), std::runtime_error);
}

}  // namespace
