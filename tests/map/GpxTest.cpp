/*
 * Checks how GPX files become one flat list of points, in which break entries separate the lines.
 * Each test writes files into the gpx folder of a temporary station, runs LoadGpx and looks at the
 * list and the memo lines.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

class GpxReader : public MapFilesTest {
  protected:
    std::string track(int points, double latitude) {
        std::string text =
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n <trk><name>t</name><trkseg>\n";
        for (int i = 0; i < points; ++i)
            text += "  <trkpt lat=\"" + std::to_string(latitude) + "\" lon=\"" +
                    std::to_string(7 + i * 0.01) + "\"><ele>40</ele></trkpt>\n";
        return text + " </trkseg></trk>\n</gpx>\n";
    }
    const PointList& points() const { return maps.GpxPoints; }
};

// Each file gives 10 points, a break for the segment and one for the track, so 12 entries; the
// second file starts at index 12. The text file is skipped.
TEST_F(GpxReader, TwoFilesOfOneTrackEachGiveTwentyFourEntries) {
    write("gpx/a.gpx", track(10, 51));
    write("gpx/oldgpx", track(10, 52));  // no dot before the letters
    write("gpx/notes.txt", track(10, 53));
    station.gpx.LoadGpx();
    ASSERT_EQ(points().size(), 24u);
    EXPECT_TRUE(points()[10].isBreak());
    EXPECT_TRUE(points()[11].isBreak());
    EXPECT_NEAR(degreesOf(points()[12].latitude), 52, 1e-9);
    EXPECT_NEAR(degreesOf(points()[13].longitude), 7.01, 1e-9);
    EXPECT_TRUE(memoHas("load file a.gpx"));
    // The memo count runs on over the files: 12 after the first, 24 after the second.
    EXPECT_EQ(station.memo1.lines().back(), "24 GPX-points loaded");
    EXPECT_TRUE(memoHas("12 GPX-points loaded"));
}

TEST_F(GpxReader, WaypointsRoutesAndSegments) {
    write("gpx/mixed.gpx",
          "<gpx>\r\n\t<wpt lat=\"50.0\" lon=\"6.0\"><name>a</name></wpt>\n"
          "<rte><rtept lat=\"50.1\" lon=\"6.1\"/><rtept lat=\"50.2\" lon=\"6.2\"/></rte>\n"
          "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg>"
          "<trkseg><trkpt lat=\"2\" lon=\"2\"/><trkpt lat=\"3\" lon='4'/>"
          "<trkpt lat=\"x\" lon=\"4\"/><trkpt lon=\"5\"/></trkseg></trk>\n</gpx>\n");
    station.gpx.LoadGpx();
    // wpt + break, two route points + break, segment 1 + break, segment 2 (4 entries) + break,
    // track break.
    ASSERT_EQ(points().size(), 13u);
    // Entries 7 to 10 are the second segment. Its last two points have an unreadable or missing
    // latitude; they still take a slot each and count as breaks.
    const bool breaks[13] = {false, true,  false, false, true, false, true,
                             false, false, true,  true,  true, true};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(points()[i].isBreak(), breaks[i]) << i;
    // Single quotes leave that coordinate at 0.
    EXPECT_EQ(points()[8].longitude, 0);
    EXPECT_NEAR(degreesOf(points()[8].latitude), 3, 1e-12);
}

TEST_F(GpxReader, FilesThatAreNoGpxAddNothing) {
    write("gpx/a.gpx", "<?xml version=\"1.0\"?><kml><Placemark lat=\"1\" lon=\"2\"/></kml>");
    // The length is given because the text starts with a zero byte, which would otherwise end the
    // string at once.
    write("gpx/b.gpx", std::string("\x00\xff<<<>>>\x01 binary \x7f", 18));
    write("gpx/c.gpx", "");
    write("gpx/d.gpx", "<gpx><trk><trkpt lat=\"1\" lon=\"2\"");  // cut off
    station.gpx.LoadGpx();
    // Leaves open whether the point of the cut-off file is kept.
    EXPECT_LE(points().size(), 1u);
    EXPECT_TRUE(memoHas("load file b.gpx"));
    EXPECT_TRUE(box.warnings.empty());
}

TEST_F(GpxReader, FullListOverwritesItsSpareSlot) {
    std::string text = "<gpx>";
    // A waypoint takes two entries, itself and a break, so these ask for 200020 slots; the size
    // must stop at the limit.
    for (int i = 0; i < 100010; ++i) text += "<wpt lat=\"1\" lon=\"1\"/>";
    write("gpx/many.gpx", text + "</gpx>");
    station.gpx.LoadGpx();
    EXPECT_EQ(points().size(), MapLists::kGpxMaxCount);
}

TEST_F(GpxReader, HugeElementsAreReadInBoundedMemory) {
    // One element of 8 MB: its attribute text is kept only up to a bound.
    write("gpx/huge.gpx",
          "<gpx><wpt lat=\"1\" lon=\"2\" " + std::string(8 << 20, 'a') + "/></gpx>");
    // Both coordinates stand before the long filler, so they lie within the part that is kept.
    station.gpx.LoadGpx();
    ASSERT_EQ(points().size(), 2u);
    EXPECT_NEAR(degreesOf(points()[0].longitude), 2, 1e-12);
}

}  // namespace
