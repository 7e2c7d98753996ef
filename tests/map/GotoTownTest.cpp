/*
 * Checks the jump to a town or airport by typed name, and the name lists offered for it. The
 * fixture writes small town and airport files and loads them, so each test begins with filled
 * lists and the view at 51 N 6 E.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"
#include "map/GotoTown.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

class GotoTownTest : public MapFilesTest {
  protected:
    void SetUp() override {
        MapFilesTest::SetUp();
        // Longitude stands before latitude in each row. The second Berlin tests which of two equal
        // names wins.
        write("extra/citys.txt",
              "A 13.4 52.5 3.4 3.4 Berlin\nC 7.0 50.9 1 1 Bonn\nD -72.0 44.2 0.2 0.2 Berlin\n");
        files.LoadTowns();
        write("ports.txt",
              "EDDL:DUS:DUSSELDORF:D:G:051:017:021:N:006:046:005:E:00147\n"
              "EDXX:N/A:NO IATA:D:G:052:000:000:N:010:000:000:E:00147\n");
        files.LoadPorts(path("ports.txt"));
    }
    double centreLatitude() const { return degreesOf(station.view.CenterLat); }
    double centreLongitude() const { return degreesOf(station.view.CenterLon); }
};

TEST_F(GotoTownTest, WholeTownNameInAnyCaseJumpsToTheFirstTown) {
    GotoTown go(station);
    EXPECT_FALSE(go.townTextChanged("Ber"));
    EXPECT_NEAR(centreLatitude(), 51, 1e-9);
    EXPECT_TRUE(go.townTextChanged("bERLIN"));
    EXPECT_NEAR(centreLatitude(), 52.5, 1e-9);
    EXPECT_NEAR(centreLongitude(), 13.4, 1e-9);
    EXPECT_TRUE(go.townTextChanged("BONN"));
    // After two jumps this returns to where the view stood before the first one, not to Berlin.
    go.Button2Click();
    EXPECT_NEAR(centreLatitude(), 51, 1e-9);
    EXPECT_NEAR(centreLongitude(), 6, 1e-9);
}

TEST_F(GotoTownTest, ListsFollowTheFilterAndTheAirportNameOption) {
    GotoTown go(station);
    EXPECT_EQ(go.townNames("be").size(), 2u);
    EXPECT_EQ(go.townNames().size(), 3u);
    // In list order, without the blank the file puts before each name.
    EXPECT_EQ(go.townNames(" b"), (std::vector<std::string>{"Berlin", "Bonn", "Berlin"}));

    station.view.options.airportNames = AirportNames::Iata;
    EXPECT_EQ(go.airportLabels(), std::vector<std::string>{"DUS"});
    // EDXX has no IATA code, so it is missing from the labels and a dash does not find it either.
    EXPECT_FALSE(go.portTextChanged("-"));
    station.view.options.airportNames = AirportNames::Icao;
    EXPECT_EQ(go.airportLabels("edx"), std::vector<std::string>{"EDXX"});
    EXPECT_TRUE(go.portTextChanged("eddl"));
    EXPECT_NEAR(centreLatitude(), 51 + 17 / 60.0 + 21 / 3600.0, 1e-9);
    station.view.options.airportNames = AirportNames::None;
    // With names switched off both airports are still listed, yet an empty text must not match
    // one.
    EXPECT_EQ(go.airportLabels().size(), 2u);
    EXPECT_FALSE(go.portTextChanged(""));
}

}  // namespace
