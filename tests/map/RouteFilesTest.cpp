/*
 * Writes small route files, loads them and compares the map lists with known values, after
 * checking the coordinate parser on bare strings. SetUp loads the airports first because runways
 * and ILS are filed under an airport by its code. Results are read from maps, and the number
 * loaded from the memo.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"
#include "map/RouteFiles.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// A sign ends the latitude, so no separator is needed. A plus directly before a minus still gives
// a negative longitude, and trailing blanks are accepted.
TEST(CoordinatePairText, SignedLatitudeThenSignedLongitude) {
    struct Case {
        const char* text;
        bool valid;
        double latitude, longitude;
    } cases[] = {
        {"+50.1234-001.5", true, 50.1234, -1.5},
        {"+50.1234+-001.5", true, 50.1234, -1.5},
        {"-33.9+151.2  ", true, -33.9, 151.2},
        {"50.0+007.0", true, 50.0, 7.0},
        {"+50.1234", false, 0, 0},  // no longitude
        {"+5x.1-001.5", false, 0, 0},
        {"+95.0+010.0", false, 0, 0},  // off the globe
        {"", false, 0, 0},
        {"-", false, 0, 0},
    };
    for (const Case& c : cases) {
        const MapPoint p = rwkoord(c.text);
        // Rejected text must also leave both coordinates at zero.
        EXPECT_EQ(p.visible, c.valid) << c.text;
        EXPECT_NEAR(degreesOf(p.latitude), c.latitude, 1e-12) << c.text;
        EXPECT_NEAR(degreesOf(p.longitude), c.longitude, 1e-12) << c.text;
        if (c.valid) {
            EXPECT_NEAR(p.cosLat, std::cos(p.latitude), 1e-15);
        }
    }
}

class RouteFiles : public MapFilesTest {
  protected:
    void SetUp() override {
        MapFilesTest::SetUp();
        // EDDL becomes airport 0 and EDDK airport 1; the tests use these indices, so the order of
        // the lines matters.
        write("ports.txt",
              "EDDL:DUS:D:D:G:051:017:021:N:006:046:005:E:00147\n"
              "EDDK:CGN:K:K:G:050:052:000:N:007:008:000:E:00302\n");
        files.LoadPorts(path("ports.txt"));
    }
};

TEST_F(RouteFiles, RunwaysGoToTheFirstFreeSlotOfTheirAirport) {
    std::string text = "; runways\n";
    // Seven designators meet six slots: 05R to 33 fill slots 0 to 5.
    for (const char* designator : {"05R", "05L", "15 ", "23L", "23R", "33 ", "99X"})
        text +=
            std::string(";EDDL   ") + designator + "\n$TYPE=12\n+51.27-006.74\n+51.29+006.78\n;\n";
    text += ";EDDX   01 \n$TYPE=01\n+1+1\n+2+2\n;\n";  // no such airport
    text += ";EDDK   14L\n$TYPE=x1\n+50.8+007.1\n+50.9+007.2\n;\n";
    write("ssb1/germany_apt.out", text);
    files.load_all_apt_out();
    const AirportRecord& eddl = maps.airports[0];
    EXPECT_EQ(eddl.runways[0].designator, "05R");
    EXPECT_EQ(eddl.runways[2].designator, "15");
    EXPECT_EQ(eddl.runways[5].designator, "33");  // the seventh is dropped
    EXPECT_EQ(eddl.runways[0].type, 12);
    EXPECT_NEAR(degreesOf(eddl.runways[0].endA.longitude), -6.74, 1e-12);
    EXPECT_NEAR(degreesOf(eddl.runways[0].endB.latitude), 51.29, 1e-12);
    EXPECT_EQ(maps.airports[1].runways[0].designator, "14L");
    EXPECT_EQ(maps.airports[1].runways[0].type, 0);
    // Six for EDDL plus one for EDDK; neither 99X nor the runway of the unknown EDDX counts.
    EXPECT_EQ(maps.runwayCount, 7);
    EXPECT_TRUE(memoHas("7 runways loaded"));
}

TEST_F(RouteFiles, IlsTakesThreePairsOfPoints) {
    // A record is complete after three pairs, each closed by a semicolon. 32R ends after one point
    // and must take no slot.
    write("ssb1/a_ils.out",
          ";EDDK   14L\n$TYPE=03\n"
          "+50.1+007.1\n+50.2+007.2\n;\n"
          "+50.3+007.3\n+50.4+007.4\n;\n"
          "+50.5+007.5\n+50.6+007.6\n;\n"
          ";EDDK   32R\n$TYPE=03\n+50.1+007.1\n");  // cut off
    files.load_all_ils_out();
    const IlsSlot& ils = maps.airports.ils(1)[0];
    EXPECT_EQ(ils.designator, "14L");
    EXPECT_EQ(ils.type, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(degreesOf(ils.points[i].latitude), 50.1 + 0.1 * i, 1e-9) << i;
    EXPECT_TRUE(maps.airports.ils(1)[1].free());
    EXPECT_TRUE(memoHas("1 ILS loaded"));
    // A new airport list starts with every ILS slot free.
    files.LoadPorts(path("ports.txt"));
    EXPECT_TRUE(maps.airports.ils(1)[0].free());
}

TEST_F(RouteFiles, AtsPointsSkipCommentsAndLoseTheLastLine) {
    // The line -1 is stored as a break and counted as an entry. The point at 53 is lost as the
    // file's last line, so index 3 is 52 and index 4 comes from the second file.
    write("ssb1/a_ats.out",
          "; routes\n$TYPE=2 \n{ block\n+50+007\n\n+51+008\n-1\n+52+009\n+53+010\n");
    write("ssb1/b_ats.out", "+1+1\n+2+2\n");
    files.load_all_ats_out();
    const PointList& ats = maps.AtsPoints;
    ASSERT_EQ(ats.size(), 5u);  // four of the first file, one of the second
    EXPECT_NEAR(degreesOf(ats[0].latitude), 50, 1e-12);
    EXPECT_TRUE(ats[2].isBreak());
    EXPECT_NEAR(degreesOf(ats[3].latitude), 52, 1e-12);
    EXPECT_NEAR(degreesOf(ats[4].latitude), 1, 1e-12);
    EXPECT_TRUE(memoHas("5 ATS-points loaded"));
    files.load_all_ats_out();  // the first file empties the list again
    EXPECT_EQ(ats.size(), 5u);
}

TEST_F(RouteFiles, AtsLoadingStopsBeforeTheListsEnd) {
    std::string text;
    text.reserve(200100 * 8);
    // Each round adds a point and a break in 8 bytes, so the file offers 400,199 entries after
    // losing its last line.
    for (int i = 0; i < 200100; ++i) text += "+1+1\n-1\n";
    write("ssb1/big_ats.out", text);
    files.load_all_ats_out();
    EXPECT_EQ(maps.AtsPoints.size(), MapLists::kAtsStopCount);
}

}  // namespace
