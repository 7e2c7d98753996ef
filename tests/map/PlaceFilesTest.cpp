/*
 * Checks the loaders for towns, airports and radar sites, which read text files into capped lists
 * in maps. Input that cannot be used is handled in two ways, and the tests keep them apart: some
 * lines are passed over, others end the file. Loading airports also marks each accepted position
 * in station.portMap, so the list and that index are checked together. The memo reports the number
 * of entries loaded.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

using PlaceFiles = MapFilesTest;

// The columns are class letter, longitude, latitude, two population figures in millions and the
// name, which runs to the end of the line. A line starting with "%" ends the list.
constexpr const char* kTowns =
    "# a comment line\r\n"
    "A 13.4105 52.5244 5.0 3.4264 Berlin\r\n"
    "B 6.7762 51.2217 5.0 0.9 Dusseldorf\r\n"  // under a million
    "C 6.95 50.93 0 0.96 K\xf6ln rest\r\n"     // name ends at the umlaut
    "c 1 1 9 9 lower-case class\r\n"           // no town line
    "D 2.35 x 2.1 2.1 Broken\r\n"              // no number
    "E 200 10 4 4 Off The Globe\r\n"
    "F 2.3522 48.8566 0 2.1 Paris, France; and more\r\n"
    "%\r\n"
    "G 0 0 9 9 After The End\r\n";

// Berlin, Dusseldorf, the town cut to " K" and Paris pass at 100,000. The name keeps the blank
// that separates it from the numbers.
TEST_F(PlaceFiles, TownsAboveTheThresholdAreLoaded) {
    write("extra/citys.txt", kTowns);
    station.view.options.townSize = TownSize::Above100k;
    files.LoadTowns();
    ASSERT_EQ(maps.towns.size(), 4u);
    const TownRecord& berlin = maps.towns[0];
    EXPECT_EQ(berlin.townClass, 'A');
    EXPECT_EQ(berlin.name, " Berlin");
    EXPECT_DOUBLE_EQ(berlin.populationA, 5.0);
    EXPECT_DOUBLE_EQ(berlin.populationB, 3.4264);
    EXPECT_NEAR(degreesOf(berlin.point.latitude), 52.5244, 1e-12);
    EXPECT_EQ(maps.towns[2].name, " K");
    EXPECT_DOUBLE_EQ(maps.towns[2].populationA, 0.96);  // population 3 of 0, the larger 4
    EXPECT_EQ(maps.towns[3].name, " Paris, France; and more");
    EXPECT_TRUE(memoHas("4 Towns loaded"));

    // The second population figure decides: Dusseldorf has 5.0 in the first but 0.9 in the second
    // and drops out.
    station.view.options.townSize = TownSize::Above1M;
    files.LoadTowns();  // a reload empties the list first
    ASSERT_EQ(maps.towns.size(), 2u);
    EXPECT_EQ(maps.towns[1].name, " Paris, France; and more");

    station.view.options.townSize = TownSize::Above3M;
    // Here the first figure, 9, is well above three million, but the second, 2.9, is not, so
    // nothing is loaded.
    write("extra/citys.txt", "B 1 1 9 2.9 Almost\r\n");
    files.LoadTowns();
    EXPECT_TRUE(memoHas("0 Towns loaded"));
}

// Lines are taken in file order and the surplus at the end is dropped, so entry 3999 is still
// T3999.
TEST_F(PlaceFiles, TownListStopsAtItsCapacity) {
    std::string text;
    for (int i = 0; i < 4100; ++i) text += "D 1 1 0.2 0.2 T" + std::to_string(i) + "\n";
    write("extra/citys.txt", text);
    files.LoadTowns();
    EXPECT_EQ(maps.towns.size(), MapLists::kTownCapacity);
    EXPECT_EQ(maps.towns[3999].name, " T3999");
}

// XXXX and the line with three fields are passed over and reading goes on, so three airports
// remain. List positions therefore differ from line numbers: YSSY is in the fifth line but at
// index 2.
TEST_F(PlaceFiles, AirportsFillTheListAndThePositionIndex) {
    write("extra/GlobalAirportDatabase_dos.txt",
          "EDDL:DUS:DUSSELDORF INTERNATIONAL AIRPORT WITH A LONG NAME:DUSSELDORF:GERMANY:"
          "051:017:021:N:006:046:005:E:00147\r\n"
          "XXXX:N/A:NOWHERE:NONE:NONE:000:000:000:N:000:000:000:E:00000\r\n"  // no position
          "SBGR:GRU:GUARULHOS:SAO PAULO:BRAZIL:023:026:008:s:046:028:022:W:02459\r\n"
          "too:few:fields\r\n"
          "YSSY:SYD:SYDNEY:SYDNEY:AUSTRALIA:033:056:046:S:151:010:038:E:00021\r\n");
    EXPECT_EQ(files.LoadPorts("extra/GlobalAirportDatabase_dos.txt"), 3);
    ASSERT_EQ(maps.airports.size(), 3u);
    const AirportRecord& eddl = maps.airports[0];
    EXPECT_EQ(eddl.icao, "EDDL");
    EXPECT_EQ(eddl.iata, "DUS");
    // The name in the file has 49 characters and is cut to 31.
    EXPECT_EQ(eddl.name.size(), 31u);
    EXPECT_EQ(eddl.country, "GERMANY");
    // Leading zeros do not make the number octal, where 00147 would be 103.
    EXPECT_EQ(eddl.altitude, 147);
    EXPECT_NEAR(degreesOf(eddl.position.latitude), 51 + 17 / 60.0 + 21 / 3600.0, 1e-12);
    EXPECT_NEAR(degreesOf(eddl.position.longitude), 6 + 46 / 60.0 + 5 / 3600.0, 1e-12);
    for (const RunwaySlot& slot : eddl.runways) EXPECT_TRUE(slot.free());
    // A lower-case "s" is north; "W" is west.
    EXPECT_GT(maps.airports[1].position.latitude, 0);
    EXPECT_LT(maps.airports[1].position.longitude, 0);
    EXPECT_LT(maps.airports[2].position.latitude, 0);
    EXPECT_TRUE(memoHas("3 Airports loaded"));

    // The code must match in case; a miss returns -1, which is no valid index.
    EXPECT_EQ(files.FindAirport("YSSY"), 2);
    EXPECT_EQ(files.FindAirport("yssy"), -1);
    // Locate only works out the cell, so the cleared bit read next was set by LoadPorts. 0xFE is
    // the first longitude quarter, north.
    station.portMap.Locate(6 + 46 / 60.0 + 5 / 3600.0, 51 + 17 / 60.0 + 21 / 3600.0);
    EXPECT_EQ(station.portMap.cell(station.portMap.lastRow(), station.portMap.lastColumn()), 0xFE);
}

// The "05x" ends the reading, so the intact EDDF line behind it is not loaded. A line with too few
// fields, by contrast, is merely skipped.
TEST_F(PlaceFiles, AirportFieldThatIsNoNumberEndsTheFile) {
    write("ports.txt",
          "EDDL:DUS:A:B:C:051:017:021:N:006:046:005:E:00147\n"
          "EDDK:CGN:A:B:C:05x:017:021:N:006:046:005:E:00147\n"
          "EDDF:FRA:A:B:C:050:002:000:N:008:034:000:E:00364\n");
    EXPECT_EQ(files.LoadPorts(path("ports.txt")), 1);
    EXPECT_EQ(station.memo1.lines().back(), "1 Airports loaded");
    // -1 means the file could not be read and differs from a count of 0.
    EXPECT_EQ(files.LoadPorts("missing.txt"), -1);
    EXPECT_EQ(maps.airports.size(), 1u) << "a missing file keeps the list";
}

// Longitudes 6 and 96 fold onto the same row, as 96 - 90 = 6. The first airport finds the cell
// empty; the second meets another quarter's mark and is the one named in the memo.
TEST_F(PlaceFiles, AirportsSharingACellAcrossQuartersAreReported) {
    write("ports.txt",
          "AAAA:N/A:FIRST:X:X:051:000:000:N:006:000:000:E:0\n"
          "BBBB:N/A:SECOND:X:X:051:000:000:N:096:000:000:E:0\n");
    files.LoadPorts(path("ports.txt"));
    EXPECT_TRUE(memoHas("##AirportSECOND"));
    EXPECT_FALSE(memoHas("##AirportFIRST"));
}

TEST_F(PlaceFiles, AirportListStopsAtItsCapacity) {
    std::string text;
    // The latitude starts at 1 degree, so no line has the all-zero position that LoadPorts passes
    // over, and the capacity alone limits the count.
    for (int i = 0; i < 6100; ++i)
        text += "A" + std::to_string(i) + ":N/A:N:C:C:" + std::to_string(1 + i % 80) +
                ":000:000:N:" + std::to_string(i % 170) + ":000:000:E:0\n";
    write("ports.txt", text);
    EXPECT_EQ(files.LoadPorts(path("ports.txt")), 6000);
    EXPECT_EQ(maps.airports.size(), AirportList::kCapacity);
}

// The heading has no numbers either but does not end the file as the "Bad" line does, so the first
// line is not read as data. Names are cut to 15 characters.
TEST_F(PlaceFiles, RadarSitesAreTabSeparated) {
    write("ssb1/radarsites.txt",
          "name\tcode\tlat\tlon\r\n"
          "Radar site with long name\tX\t51.5\t7.25\r\n"
          "short\n"  // too few fields: passed over
          "Essen\tE\t51.4\t7.0\r\n"
          "Bad\tB\tnorth\t7.0\r\n"  // ends the file
          "Later\tL\t50\t8\r\n");
    files.LoadIFF();
    ASSERT_EQ(maps.radarSites.size(), 2u);
    EXPECT_EQ(maps.radarSites[0].name, "Radar site with");
    EXPECT_NEAR(degreesOf(maps.radarSites[0].position.longitude), 7.25, 1e-12);
    EXPECT_TRUE(memoHas("2 Groundsites loaded"));
}

}  // namespace
