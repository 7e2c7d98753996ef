/*
 * Checks the watch list from the typed entry to the log line. The fixture joins a WatchList to the
 * station's clock, plane table and airframe data, and a recorder stands in for its window. Tests
 * put aircraft in the plane table, fill entries directly or through the grid's click and edit
 * handlers, and run the flight or aircraft check. They then compare entry state, status text, log
 * file and window calls. The log's name and times follow the station clock, so tests move that
 * clock instead of waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TrackingTestSupport.h"
#include "tracking/WatchList.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Counts the calls the watch list makes to its window, so tests can check redraws and beeps
// without a real one.
class WindowRecorder : public WatchListWindowOutlet {
  public:
    void updateWatchlistStringGrid() override { ++redraws; }
    void beep() override { ++beeps; }
    int redraws = 0;
    int beeps = 0;
};

// parts belongs to the base class and is therefore built before list, which takes its members as
// constructor arguments.
class WatchListTest : public StationTest {
  protected:
    WindowRecorder window;
    WatchList list{{parts.clock, parts.planes, parts.airframes, parts.view, parts.outlets,
                    parts.programFolder}};

    // The base step comes first: it sets the clock to 4 May 2026, 10:00:00, which the expected log
    // lines rely on. The outlets are joined afterwards, so aircraft added by a test reach this
    // list.
    void SetUp() override {
        StationTest::SetUp();
        parts.outlets.watchList = &list;
        parts.outlets.watchListWindow = &window;
    }

    // The ident is set only after NewPlane has told the watch list, so that notice can match on
    // the address alone.
    int plane(uint32_t address, std::string_view ident = {}) {
        const int slot = parts.planes.NewPlane(address);
        parts.planes[slot].ident = ident;
        return slot;
    }
    // Entries are numbered from 1 as in the grid and the log, so entry(16) is entries[15].
    WatchEntry& entry(int n) { return list.entries[n - 1]; }
    std::string log() const { return readFile(list.logPath()); }
};

constexpr std::string_view kLogHeading =
    "Aerotrace-WatchLog    04.05.2026\r\n"
    "    Watch     Time      AA   Flight    Alt        Lat       Long  Speed  Head  Vario"
    "       Reg      Type\r\n";

// A match copies the aircraft's address into the entry and makes it active; otherwise the address
// stays 0. The comparison is exact, including case and trailing blanks, and a blank ident is
// refused even when an aircraft has the same one.
TEST_F(WatchListTest, FlightCheckTakesTheAddressOfExactlyTheWatchedIdent) {
    struct Case {
        const char* name;
        std::string watched, heard;
        bool found;
    };
    const Case cases[] = {
        {"same eight characters", "DLH400  ", "DLH400  ", true},
        {"longer flight", "DLH400  ", "DLH4001 ", false},
        {"lower case is another ident", "dlh400  ", "DLH400  ", false},
        {"blanks count", "DLH400", "DLH400  ", false},
        {"blank ident names no flight", "        ", "        ", false},
        {"aircraft without ident", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, so an address found earlier cannot pass for a new
        // match.
        parts.planes.reset();
        list.clear();
        plane(0x111111, "AFR123  ");
        plane(0x3C6586, c.heard);
        entry(4).ident = c.watched;
        list.WatchlistCheckAllflights();
        EXPECT_EQ(entry(4).address, c.found ? 0x3C6586u : 0u);
        EXPECT_EQ(entry(4).active, c.found);
    }
}

// Both entries match the same aircraft but only the second has info set, so two checks give two
// beeps, not four.
TEST_F(WatchListTest, FlightWithInfoBeepsAtEveryCheckWhileHeard) {
    plane(0x3C6586, "DLH400  ");
    entry(1).ident = entry(2).ident = "DLH400  ";
    entry(2).info = true;
    list.WatchlistCheckAllflights();
    list.WatchlistCheckAllflights();
    EXPECT_EQ(window.beeps, 2);
    EXPECT_TRUE(entry(1).active);
}

// Two entries watch one address and both must be told. This notice sets presence and slot only; it
// neither activates an entry nor writes to the log.
TEST_F(WatchListTest, NewAircraftIsPresentAtOnceWithoutBecomingActive) {
    entry(3).address = 0x3C6586;
    entry(5).address = 0x3C6586;
    const int slot = plane(0x3C6586);  // NewPlane tells the watch list
    EXPECT_TRUE(entry(3).present);
    EXPECT_EQ(entry(5).slot, slot);
    EXPECT_FALSE(entry(3).active);
    EXPECT_FALSE(entry(1).present);  // address 0 matches nothing
    EXPECT_FALSE(std::filesystem::exists(list.logPath()));
}

TEST_F(WatchListTest, AircraftCheckLogsArrivalPresenceAndDeparture) {
    writeData("extra/icao24plus.txt", "3C6586 D-AIBA\tA319\tAirbus A319-112\r\n");
    parts.airframes.LoadJets(false);
    plane(0x111111);
    const int slot = plane(0x3C6586, "DLH400  ");
    PlaneRecord& p = parts.planes[slot];
    p.altitude = 35000;
    p.latitude = 50.5;
    p.longitude = 7.25;
    p.speed = 432.5;  // halves round to even
    // The record holds radians: 0.5 is 28.65 degrees, logged as 29.
    p.heading = 0.5;
    p.verticalRate = -640;
    parts.planes[0].used = false;  // the aircraft arrived before the entry was made
    parts.planes.reindex();
    // The third value is the active flag. Assigning a whole entry also resets the fields not named
    // here.
    entry(2) = {"DLH400  ", 0x3C6586, true};
    entry(2).present = false;

    EXPECT_EQ(list.WatchlistCheckAllPlane(), "Watch=Table: 2=1  ");
    parts.clock.set(parts.clock.now() + 4 * kOneSecond);
    EXPECT_EQ(list.WatchlistCheckAllPlane(), "Watch=Table: 2=1  ");
    // The used flag is changed by hand, so the table is reindexed before the next check looks for
    // the aircraft.
    parts.planes[slot].used = false;
    parts.planes.reindex();
    EXPECT_EQ(list.WatchlistCheckAllPlane(), "Watch=Table: 2=0  ");
    EXPECT_FALSE(entry(2).present);
    EXPECT_EQ(list.WatchlistCheckAllPlane(), "");  // gone, and nothing else is watched

    // Arrival and presence lines share these columns; a departure line has only the address. The
    // degree sign is the single byte B0.
    const std::string fields =
        "  3C6586  DLH400   35000   50.5000\xB0    7.2500\xB0    432    29   -640    D-AIBA"
        "      A319\r\n";
    EXPECT_EQ(log(), std::string(kLogHeading) + ">>     2  10:00:00" + fields +
                         "--     2  10:00:04" + fields + "<<     2  10:00:04  3C6586\r\n");
    EXPECT_GE(window.redraws, 4);
}

// With no airframe data loaded, the country takes the place of registration and type. The
// pattern's 001111 matches the top six bits of 3C6586, since 3C is 0011 1100.
TEST_F(WatchListTest, UnknownAircraftIsLoggedWithItsCountry) {
    writeData("extra/state_icao24.txt", "Germany \t001111------------------\r\n");
    parts.airframes.Loadicao24();
    plane(0x3C6586);
    entry(1) = {"", 0x3C6586, true};
    list.WatchlistCheckAllPlane();
    const std::string text = log();
    EXPECT_TRUE(text.ends_with("   Germany          \r\n")) << text;
}

// A plain file named log keeps the log folder from being created, yet the check must still mark
// the entry present and return its status.
TEST_F(WatchListTest, LogThatCannotBeWrittenLosesTheLineButNotTheStatus) {
    blockFolder("log");
    plane(0x111111);
    plane(0x3C6586);
    entry(16) = {"", 0x3C6586, true};
    EXPECT_EQ(list.WatchlistCheckAllPlane(), "Watch=Table: 16=1  ");
    EXPECT_TRUE(entry(16).present);
}

TEST_F(WatchListTest, LogOfAnotherDayIsANewFile) {
    plane(0x111111);
    plane(0x3C6586);
    entry(1) = {"", 0x3C6586, true};
    list.WatchlistCheckAllPlane();
    const std::string first = list.logPath();
    // Clock values count days, so adding 1 gives the same time on 5 May. The entry is already
    // present, so the new file starts with a presence line, not an arrival. In that line an
    // unknown heading stays blank, while unknown altitude and speed print as 0.
    parts.clock.set(parts.clock.now() + 1);
    list.WatchlistCheckAllPlane();
    EXPECT_NE(list.logPath(), first);
    EXPECT_TRUE(first.ends_with("log/watchlog-260504.txt"));
    EXPECT_TRUE(log().starts_with("Aerotrace-WatchLog    05.05.2026\r\n"));
    // A new aircraft: no ident, no altitude, position, speed or heading yet.
    EXPECT_NE(
        log().find("\r\n--     1  10:00:00  3C6586               0    0.0000\xB0    0.0000\xB0"
                   "      0            0"),
        std::string::npos)
        << log();
}

// Row 0 holds the column names, rows 1 to 16 the entries, and row 17 gives empty text.
// Registration is looked up by address, as the entry itself has none.
TEST_F(WatchListTest, GridShowsEachEntryInItsRow) {
    writeData("extra/icao24plus.txt", "3C6586 D-AIBA\tA319\tAirbus A319-112\r\n");
    parts.airframes.LoadJets(false);
    entry(16) = {"DLH400  ", 0x3C6586, true};
    entry(16).present = true;
    entry(16).slot = 7;
    entry(16).info = true;
    std::vector<std::string> header, last, empty;
    for (int c = 0; c < WatchList::kGridColumns; ++c) {
        header.push_back(list.gridCell(0, c));
        last.push_back(list.gridCell(16, c));
        empty.push_back(list.gridCell(1, c));
    }
    EXPECT_EQ(header, (std::vector<std::string>{"No", "Flight", "ICAO24", "Reg", "active",
                                                "present", "plane-No", "info"}));
    EXPECT_EQ(last, (std::vector<std::string>{"16", "DLH400  ", "3C6586", "D-AIBA", "active",
                                              "present", "7", "on"}));
    EXPECT_EQ(empty, (std::vector<std::string>{"1", "", "000000", "", "", "", "", "off"}));
    EXPECT_EQ(list.gridCell(17, 0), "");
}

// The handler returns the text without padding, while the entry stores eight characters, cut or
// filled with blanks. Emptying the field stores eight blanks, which match no flight. A click on
// the ident column offers the text with inner blanks removed too.
TEST_F(WatchListTest, IdentTypedInLowerCaseIsStoredUpperCaseAndPadded) {
    EXPECT_EQ(list.EditIDExit("dlh4a"), std::nullopt);  // nothing selected yet
    list.WatchlistStringGridMouseDown(16, 0);
    EXPECT_EQ(list.EditIDExit("dlh4a"), "DLH4A");
    EXPECT_EQ(entry(16).ident, "DLH4A   ");
    EXPECT_EQ(list.EditIDExit("abcdefghij"), "ABCDEFGH");
    EXPECT_EQ(list.EditIDExit(""), "");
    EXPECT_EQ(entry(16).ident, "        ");
    entry(16).ident = "DLH 4A  ";
    const WatchList::Click click = list.WatchlistStringGridMouseDown(16, 1);
    EXPECT_EQ(click.focus, WatchList::Focus::Ident);
    EXPECT_EQ(click.editText, "DLH4A");
}

// The cases build on each other: a refused text must leave the address from the last accepted one.
// Leading zeros may exceed six digits, but 1000000 is one above the largest address, FFFFFF.
TEST_F(WatchListTest, TypedAddressIsTakenOnlyWhenItIsOne) {
    list.WatchlistStringGridMouseDown(3, 2);
    struct Case {
        const char* text;
        bool taken;
        uint32_t address;  // afterwards
    };
    const Case cases[] = {
        {"3c6586", true, 0x3C6586},   {"3C658Z", false, 0x3C6586},  {"", false, 0x3C6586},
        {"1000000", false, 0x3C6586},  // no 24-bit address
        {"004840D6", true, 0x4840D6}, {"$4840D6", false, 0x4840D6}, {"-1", false, 0x4840D6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(list.EditAAChange(c.text), c.taken);
        EXPECT_EQ(entry(3).address, c.address);
    }
    EXPECT_EQ(list.EditAAExit(), "4840D6");
}

// Columns 2, 4 and 7 are address, active and info. An address of 0 is accepted while typing
// without ending the watch; EditAAExit then clears both active and present.
TEST_F(WatchListTest, ActiveNeedsAnAddressAndClearingItStopsTheWatch) {
    list.WatchlistStringGridMouseDown(2, 4);
    EXPECT_FALSE(entry(2).active);  // no address yet
    list.WatchlistStringGridMouseDown(2, 2);
    list.EditAAChange("3C6586");
    list.WatchlistStringGridMouseDown(2, 4);
    EXPECT_TRUE(entry(2).active);
    entry(2).present = true;
    list.WatchlistStringGridMouseDown(2, 2);
    list.EditAAChange("0");
    EXPECT_TRUE(entry(2).active);  // until the field is left
    EXPECT_EQ(list.EditAAExit(), "000000");
    EXPECT_FALSE(entry(2).active);
    EXPECT_FALSE(entry(2).present);
    list.WatchlistStringGridMouseDown(2, 7);
    EXPECT_TRUE(entry(2).info);
    EXPECT_EQ(list.WatchlistStringGridMouseDown(0, 1).focus, WatchList::Focus::None);
    EXPECT_EQ(list.watchSelected, 2);  // the header row selects nothing
}

}  // namespace
