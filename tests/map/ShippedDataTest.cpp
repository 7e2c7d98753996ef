// The data files the program ships with load completely and hold what users look for.
#include <gtest/gtest.h>

#include "MapFilesFixture.h"
#include "map/GotoTown.h"
#include "map/StartupData.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Each test gets its own Station on the data folder of the source tree, so the shipped files
// themselves are read. Warnings go to the recording box, where a test can inspect them.
class ShippedData : public ::testing::Test {
  protected:
    Station station{256, std::string(AEROTRACE_SOURCE_DIR) + "/data/"};
    RecordingMessageBox box;
    void SetUp() override { station.outlets.messageBox = &box; }
};

TEST_F(ShippedData, EveryFileLoadsWithoutAMissingFile) {
    loadDataFiles(station);
    loadDataFilesAfterSettings(station);
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(box.warnings.empty()) << box.warnings.front();
    const MapLists& maps = station.maps;
    EXPECT_GT(maps.WorldOutline.size(), 9000u);
    EXPECT_GT(maps.airports.size(), 4900u);
    EXPECT_GT(maps.runwayCount, 6000);
    EXPECT_EQ(maps.towns.size(), MapLists::kTownCapacity);
    EXPECT_EQ(station.airframes.count(), AircraftDatabase::kMaxRecords);
    EXPECT_GT(station.airframes.blockCount(), 190);
    for (const MapRegion& region : maps.regions) EXPECT_TRUE(region.enabled) << region.folder;

    const int eddl = station.mapFiles.FindAirport("EDDL");
    // A negative index means the airport was not found; the ASSERT ends the test before the casts
    // below could turn it into a huge subscript.
    ASSERT_GE(eddl, 0);
    EXPECT_EQ(maps.airports[std::size_t(eddl)].iata, "DUS");
    EXPECT_NEAR(degreesOf(maps.airports[std::size_t(eddl)].position.latitude), 51.29, 0.01);
    EXPECT_FALSE(maps.airports[std::size_t(eddl)].runways[0].free());

    GotoTown go(station);
    EXPECT_TRUE(go.townTextChanged("Berlin"));
    EXPECT_NEAR(degreesOf(station.view.CenterLat), 52.52, 0.01);

    // These names come back padded with blanks to ten characters and the blanks are compared too;
    // the longer region name below is not cut to that width.
    EXPECT_EQ(station.airframes.AA2Land(0x3C6586), "Germany   ");
    EXPECT_EQ(station.airframes.AA2Land(0x4CA123), "Ireland   ");
    EXPECT_EQ(station.airframes.AA2Land(0x501C10), "Croatia   ");
    EXPECT_EQ(station.airframes.AA2Land(0x5F0000), "EUR/NAT region");
    EXPECT_TRUE(station.airframes.findairframe(0xA00002).found);
}

TEST_F(ShippedData, EveryRegionLoadsAndAllFitTogether) {
    MapFiles& files = station.mapFiles;
    files.Checkcontinents();
    for (std::size_t i = 0; i < station.maps.regions.size(); ++i) {
        const std::size_t before = station.maps.DetailedOutline.size();
        files.loadRegion(i);
        EXPECT_GT(station.maps.DetailedOutline.size(), before + 10000)
            << station.maps.regions[i].folder;
    }
    // Strictly below the capacity, because a list that is exactly full could have lost entries.
    EXPECT_LT(station.maps.DetailedOutline.size(), MapLists::kDetailedOutlineCapacity);
    EXPECT_GT(station.maps.StateLabels.size(), 200u);
    EXPECT_FALSE(station.memo1.contains("## outline list full"));
}

}  // namespace
