/*
 * Checks how outline, border and state-name files turn into the map's point and label lists. A
 * test writes a small file through the fixture, calls a loader on files, then reads the result
 * back from maps, the memo lines or the warning box. Outline points land in DetailedOutline, where
 * break entries separate the polylines, and the title line of an outline file becomes one label in
 * StateLabels. The world outline uses the same text format but ends up in a list of its own.
 * Several tests overfill a list to pin what is kept at its capacity.
 */
#include <gtest/gtest.h>

#include "MapFilesFixture.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

using OutlineFiles = MapFilesTest;

// Packs one record as LoadBigMap reads it: the longitude word, then the latitude word, low byte
// first. For 0xF000 and 0x0E38 the bytes are 00 F0 38 0E.
std::string borderRecord(uint16_t lon, uint16_t lat) {
    // The brace list builds a string of exactly four chars, so a zero byte inside a record is kept
    // and does not end the text.
    return {char(lon & 0xFF), char(lon >> 8), char(lat & 0xFF), char(lat >> 8)};
}

// The title line stores no point. The six entries are the header "1", the reference point, two
// line points and the two END lines; only the line points are no breaks.
TEST_F(OutlineFiles, PolylineStoresBreaksForHeaderReferenceAndEnds) {
    write("maps/a_pts.txt",
          "  my map \r\n"
          "1\r\n"
          " 6.0 51.0\r\n"  // the reference point
          " 7.0 52.0\r\n"
          "/8.0 53.0 rest of line\r\n"
          "END\r\n"
          "END\r\n"
          " 9.0 54.0\r\n");  // after the final END: not read
    ASSERT_TRUE(files.LoadMap(path("maps/a_pts.txt")));
    const PointList& outline = maps.DetailedOutline;
    ASSERT_EQ(outline.size(), 6u);
    const bool breaks[6] = {true, true, false, false, true, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(outline[i].isBreak(), breaks[i]) << i;
    EXPECT_NEAR(degreesOf(outline[2].longitude), 7.0, 1e-12);
    // The leading slash and the words after the second number do not matter: "/8.0 53.0 rest of
    // line" still gives 8 E, 53 N.
    EXPECT_NEAR(degreesOf(outline[3].latitude), 53.0, 1e-12);
    EXPECT_NEAR(outline[3].sinLat, std::sin(outline[3].latitude), 1e-15);

    ASSERT_EQ(maps.StateLabels.size(), 1u);
    const TLandKoordinaten& label = maps.StateLabels[0];
    EXPECT_EQ(label.name, "MYMAP");  // blanks removed, upper case
    // With a single polyline the label sits on that polyline's reference point, 6 E.
    EXPECT_NEAR(degreesOf(label.point.longitude), 6.0, 1e-12);
    EXPECT_EQ(label.marker, TLandKoordinaten::kMoved);
    EXPECT_TRUE(memoHas("load " + path("maps/a_pts.txt") + " : mymap"));
    EXPECT_TRUE(memoHas("6 points loaded"));
}

TEST_F(OutlineFiles, LabelMovesToThePolylineWithTheLongestFirstSegment) {
    write("m_pts.txt",
          "land\n1\n 0.5 10\n 0.6 10\n 0.7 10\nEND\n"
          "2\n 20 20\n 25 20\nEND\n"  // longest first segment
          "3\n 40 40\n 40.1 40\nEND\nEND\n");
    files.LoadMap(path("m_pts.txt"));
    ASSERT_EQ(maps.StateLabels.size(), 1u);
    EXPECT_NEAR(degreesOf(maps.StateLabels[0].point.longitude), 20, 1e-9);
    EXPECT_NEAR(degreesOf(maps.StateLabels[0].point.latitude), 20, 1e-9);
}

// Longitude and latitude are wrapped separately: 190 - 360 = -170 and 100 - 180 = -80. A latitude
// beyond the pole does not come down on the other side of the globe as 80.
TEST_F(OutlineFiles, DamagedLinesAreSkippedAndCoordinatesWrapped) {
    write("w_pts.txt",
          "odd\n"
          " 1 1\n"  // before any header: dropped
          "1\n"
          " 0 0\n"
          " 190 100\n"  // wraps to -170, -80
          " -540 45\n"  // wraps to -180
          " x y\n"      // no numbers
          " 5\n"        // one number
          " nan 5\n"
          "#comment\n"  // no line of the format
          "\n"
          " 1e308 2\n"  // huge but finite: brought into range
          "END\nEND\n");
    files.LoadMap(path("w_pts.txt"));
    const PointList& outline = maps.DetailedOutline;
    ASSERT_EQ(outline.size(), 7u);  // header, reference, three points, END, END
    EXPECT_NEAR(degreesOf(outline[2].longitude), -170, 1e-9);
    EXPECT_NEAR(degreesOf(outline[2].latitude), -80, 1e-9);
    // Either sign is accepted, because -540 degrees falls on the 180 degree meridian, which both
    // -180 and 180 describe.
    EXPECT_NEAR(std::fabs(degreesOf(outline[3].longitude)), 180, 1e-9);
    // Covers the 1e308 line too, for which only the range is pinned and not the value.
    for (const MapPoint& p : outline.points()) {
        EXPECT_LE(std::fabs(p.longitude), std::numbers::pi);
        EXPECT_LE(std::fabs(p.latitude), std::numbers::pi / 2);
    }
}

// 60 NM are 60 * 1852 = 111120 metres, one degree of latitude. Entries 0 and 1 are the header and
// the reference point, so the line points start at entry 2. The same distance along the x axis
// gives longitude 90.
TEST_F(OutlineFiles, PolarMapsAreMetresAboutTheSouthPole) {
    // 60 NM north of the pole along the plane's y axis: latitude -89, longitude 0.
    write("ant_pts.txt", "antarctica\n1\n 0 111120\n 0 111120\n 111120 0\nEND\nEND\n");
    files.LoadMap(path("ant_pts.txt"));
    ASSERT_EQ(maps.DetailedOutline.size(), 6u);
    EXPECT_NEAR(degreesOf(maps.DetailedOutline[2].latitude), -89, 1e-9);
    EXPECT_NEAR(degreesOf(maps.DetailedOutline[2].longitude), 0, 1e-9);
    EXPECT_NEAR(degreesOf(maps.DetailedOutline[3].longitude), 90, 1e-9);
}

// Two slots are free, while the file asks for 13 entries: a header, ten coordinate lines and two
// END lines. The load has to stop at the capacity and say so in the memo.
TEST_F(OutlineFiles, FullOutlineEndsWithABreakAndIsNeverOverfilled) {
    std::string text = "big\n1\n";
    const std::size_t capacity = maps.DetailedOutline.capacity();
    // Fill the list to two short of its capacity first, then load more than fits.
    for (std::size_t i = 0; i + 2 < capacity; ++i) maps.DetailedOutline.push(MapPoint{});
    for (int i = 0; i < 10; ++i) text += " " + std::to_string(1 + i * 0.1) + " 2\n";
    text += "END\nEND\n";
    write("big_pts.txt", text);
    files.LoadMap(path("big_pts.txt"));
    EXPECT_EQ(maps.DetailedOutline.size(), capacity);
    // A break in the last slot keeps the cut outline ending like a finished polyline.
    EXPECT_TRUE(maps.DetailedOutline[capacity - 1].isBreak());
    EXPECT_TRUE(memoHas("## outline list full: " + path("big_pts.txt")));
}

// The point pushed beforehand shows that a failed load does not empty the list. The name passed in
// is relative, yet the warning and the memo both carry the full path.
TEST_F(OutlineFiles, MissingFileWarnsAndKeepsTheList) {
    maps.DetailedOutline.push(MapPoint{});
    EXPECT_FALSE(files.LoadMap("nowhere_pts.txt"));
    EXPECT_EQ(maps.DetailedOutline.size(), 1u);
    ASSERT_EQ(box.warnings.size(), 1u);
    EXPECT_EQ(box.warnings[0], "Datei " + path("nowhere_pts.txt") + " nicht auffindbar");
    EXPECT_TRUE(memoHas("###load error: " + path("nowhere_pts.txt")));
}

// Each word is a fraction of a full turn, word / 65535 * 360. Longitudes above 180 lose a turn:
// 0xF000 is 337.505, so -22.495. A latitude above 90 is stored as a break and not dropped, which
// keeps the count at four; the two trailing bytes are too short for a record.
TEST_F(OutlineFiles, BordersRecordsAreAngleWords) {
    write("x_borders.map", borderRecord(0x0000, 0x1000) +      // 0, 22.5
                               borderRecord(0xF000, 0x0E38) +  // -22.5, ~20
                               borderRecord(0xFFFF, 0xFFFF) +  // 360/360: 0/0, a break
                               borderRecord(0x4000, 0x4000) +  // latitude 90.0014: no place
                               std::string("\x01\x02", 2));    // a cut-off record
    ASSERT_TRUE(files.LoadBigMap(path("x_borders.map")));
    const PointList& outline = maps.DetailedOutline;
    ASSERT_EQ(outline.size(), 4u);
    // The divisor matters at this tolerance: with 65536 the word 0x1000 would give exactly 22.5
    // instead of about 22.5003.
    EXPECT_NEAR(degreesOf(outline[0].latitude), 0x1000 / 65535.0 * 360, 1e-9);
    EXPECT_NEAR(degreesOf(outline[1].longitude), 0xF000 / 65535.0 * 360 - 360, 1e-9);
    EXPECT_TRUE(outline[2].isBreak());
    EXPECT_TRUE(outline[3].isBreak());
    EXPECT_TRUE(memoHas("4 points loaded"));
}

// The separator behind the second number stays part of the name, be it a blank or a tab, while
// underscores turn into blanks. Code that compares or draws these names has to expect that first
// character.
TEST_F(OutlineFiles, StateNamesKeepTheirLeadingBlank) {
    write("x_states.txt",
          "title line 1 2 names\r\n"
          "1000 2000 Lower_Saxony\r\n"
          "broken line\r\n"
          "70000 1 Too_Big\r\n"  // no 16-bit word
          "3000 4000\tTabbed_Name\r\n");
    ASSERT_TRUE(files.LoadStates(path("x_states.txt")));
    ASSERT_EQ(maps.StateLabels.size(), 2u);
    EXPECT_EQ(maps.StateLabels[0].name, " Lower Saxony");
    // The first number is the longitude, 1000 / 65535 * 360 = 5.493 degrees.
    EXPECT_NEAR(degreesOf(maps.StateLabels[0].point.longitude), 1000 / 65535.0 * 360, 1e-9);
    // Labels from a states file carry marker 0, unlike the label of an outline file, which is
    // marked kMoved once it is placed.
    EXPECT_EQ(maps.StateLabels[0].marker, 0);
    EXPECT_EQ(maps.StateLabels[1].name, "\tTabbed Name");
}

TEST_F(OutlineFiles, StateLabelsStopAtTheirCapacity) {
    std::string text = "names\n";
    for (int i = 0; i < 310; ++i) text += std::to_string(i) + " 100 N" + std::to_string(i) + "\n";
    write("many_states.txt", text);
    files.LoadStates(path("many_states.txt"));
    EXPECT_EQ(maps.StateLabels.size(), MapLists::kStateLabelCapacity);
    // An outline file adds no label to a full list.
    write("z_pts.txt", "z\n1\n 1 1\n 2 2\nEND\nEND\n");
    files.LoadMap(path("z_pts.txt"));
    EXPECT_EQ(maps.StateLabels.size(), MapLists::kStateLabelCapacity);
}

// The list takes all six entries, breaks included. The detailed lists must be empty afterwards, so
// neither the points nor the "world" label show up among the detailed maps.
TEST_F(OutlineFiles, WorldOutlineIsMovedOutOfTheDetailedLists) {
    write("extra/world1.txt", "world\n1\n 1 1\n 1 1\n 2 2\nEND\nEND\n");
    files.loadWorldOutline();
    EXPECT_EQ(maps.WorldOutline.size(), 6u);
    EXPECT_TRUE(maps.DetailedOutline.empty());
    EXPECT_TRUE(maps.StateLabels.empty());
}

// The file asks for 20103 entries: a header, 20100 coordinate lines and two END lines. What
// exceeds the capacity is cut, and the last slot that remains must be a break.
TEST_F(OutlineFiles, WorldOutlineIsCutAtItsCapacity) {
    std::string text = "world\n1\n";
    for (int i = 0; i < 20100; ++i) text += " 1." + std::to_string(i) + " 2\n";
    text += "END\nEND\n";
    write("extra/world1.txt", text);
    files.loadWorldOutline();
    ASSERT_EQ(maps.WorldOutline.size(), MapLists::kWorldOutlineCapacity);
    EXPECT_TRUE(maps.WorldOutline[MapLists::kWorldOutlineCapacity - 1].isBreak());
}

}  // namespace
