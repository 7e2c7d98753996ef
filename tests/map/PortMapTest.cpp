/*
 * Checks TPortMap, a grid of bytes that tells quickly whether an airport may lie near a position.
 * Longitudes are folded into 90 degrees and latitudes into one hemisphere's range, so eight places
 * share a cell and each owns one bit of it. Mark clears the bit of an airport, Lookup reads the
 * cell with its neighbours, and Locate, like Mark, leaves row, column and mask in the last values.
 * A byte of 0xFF means empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "map/PortMap.h"

using namespace aerotrace;

namespace {

// The tests share one index, so SetUp has to clear it; otherwise marks from an earlier test would
// show up in the next.
class PortMapTest : public ::testing::Test {
  protected:
    // 7.3 MB: one per test program is plenty.
    static void SetUpTestSuite() { index_ = std::make_unique<TPortMap>(); }
    static void TearDownTestSuite() { index_.reset(); }
    void SetUp() override { index_->Clear(); }
    TPortMap& index() { return *index_; }

    static std::unique_ptr<TPortMap> index_;
};
std::unique_ptr<TPortMap> PortMapTest::index_;

// The width of one cell at 30 cells per degree; 90 degrees make 2700 cells.
constexpr double kCell = 1.0 / 30;  // degrees

}  // namespace

// The bit number is the longitude quarter, plus 4 in the south. For -84/-39: -84 is 276, quarter
// 3, so bit 7 and mask 0x7F; the row is (276 - 270) * 30 = 180 and the column (-39 + 90) * 30 =
// 1530.
TEST_F(PortMapTest, AirportsClearTheBitOfTheirQuarterAndHemisphere) {
    struct Case {
        double lon, lat;
        uint8_t mask;
    };
    // All eight positions fold onto cell (180, 1530).
    const Case cases[] = {{6, 51, 0xFE},  {96, 51, 0xFD},  {186, 51, 0xFB},   {276, 51, 0xF7},
                          {6, -39, 0xEF}, {96, -39, 0xDF}, {-174, -39, 0xBF}, {-84, -39, 0x7F}};
    // Marks add up by AND, so an earlier airport in the cell is not lost and eight of them bring
    // the byte to 0.
    uint8_t expected = 0xFF;
    for (const Case& c : cases) {
        index().Mark(c.lon, c.lat);
        EXPECT_EQ(index().lastMask(), c.mask) << c.lon << " " << c.lat;
        EXPECT_EQ(index().lastRow(), 180);
        EXPECT_EQ(index().lastColumn(), 1530);
        expected &= c.mask;
        EXPECT_EQ(index().cell(180, 1530), expected);
    }
    EXPECT_EQ(index().cell(180, 1530), 0x00);
}

// The reach is a cross: one cell along either axis, no diagonal. The byte comes back unfiltered,
// so the caller has to compare it with the mask of its own quarter.
TEST_F(PortMapTest, LookupReachesTheFourNeighbouringCellsOnly) {
    index().Mark(6, 51);
    EXPECT_EQ(index().Lookup(6, 51), 0xFE);
    EXPECT_EQ(index().Lookup(6 + kCell, 51), 0xFE);
    EXPECT_EQ(index().Lookup(6, 51 - kCell), 0xFE);
    EXPECT_EQ(index().Lookup(6 + 2 * kCell, 51), 0xFF);
    EXPECT_EQ(index().Lookup(6, 51 + 2 * kCell), 0xFF);
    EXPECT_EQ(index().Lookup(6 + kCell, 51 + kCell), 0xFF);  // diagonal
    // The same cell of another quarter reads the airport as a candidate too.
    EXPECT_EQ(index().Lookup(96, 51), 0xFE);
}

// False reports a clash and does not undo the mark. The last airport lies in row 181, so cell 180
// holds just the first two bits: 0xFE & 0xFD = 0xFC.
TEST_F(PortMapTest, MarkRefusesAnAirportWhoseCellsHoldAnotherQuarter) {
    EXPECT_TRUE(index().Mark(6, 51));
    EXPECT_TRUE(index().Mark(6.01, 51.01));      // same cell, same quarter
    EXPECT_FALSE(index().Mark(96, 51));          // same cell, other quarter
    EXPECT_FALSE(index().Mark(6 + kCell, -39));  // a neighbour in the other hemisphere
    // A refused airport is entered all the same.
    EXPECT_EQ(index().cell(180, 1530), 0xFE & 0xFD);
}

TEST_F(PortMapTest, EquivalentLongitudesShareCellAndMask) {
    // Row, column and mask are copied at once because the next Locate overwrites them.
    const uint8_t a = index().Locate(-170, 20);
    const int row = index().lastRow(), column = index().lastColumn();
    const uint8_t mask = index().lastMask();
    index().Locate(190, 20);
    EXPECT_EQ(index().lastRow(), row);
    EXPECT_EQ(index().lastColumn(), column);
    EXPECT_EQ(index().lastMask(), mask);
    EXPECT_EQ(mask, 0xFB);
    EXPECT_EQ(a, 0xFF);
}

// 359.99 * 30 = 10799.7 is nearest to 10800, a full turn, and so belongs to row 0. The mask has to
// be set on this path too, or 0xF7 from the call before would remain.
TEST_F(PortMapTest, LongitudeJustBelow360IsQuarterZeroWhateverCameBefore) {
    index().Locate(276, 51);  // leaves mask 0xF7
    index().Mark(359.99, 51);
    EXPECT_EQ(index().lastRow(), 0);
    EXPECT_EQ(index().lastMask(), 0xFE);
    EXPECT_EQ(index().Lookup(0.005, 51), 0xFE);
}

TEST_F(PortMapTest, ClearEmptiesEveryCell) {
    index().Mark(6, 51);
    index().Mark(0, 0);
    index().Mark(89.99, 89.99);
    // The resolution is a public field, and Clear must restore it along with the cells.
    index().cellsPerDegree = 10;
    index().Clear();
    EXPECT_EQ(index().cellsPerDegree, 30.0);
    for (int row = -1; row <= 2700; ++row)
        for (int column = -1; column <= 2700; ++column)
            ASSERT_EQ(index().cell(row, column), 0xFF) << row << " " << column;
}

// Converting NaN, infinity or a value too large for int is undefined in C++, so such input has to
// be caught before it becomes an index.
TEST_F(PortMapTest, CoordinatesFarOutOfRangeStayInsideTheGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {{-999, -999}, {999, 999}, {1e12, -1e12},
                                               {nan, 51},    {6, inf},   {-inf, nan}};
    for (const auto& [lon, lat] : cases) {
        index().Mark(lon, lat);
        EXPECT_GE(index().lastRow(), 0);
        EXPECT_LT(index().lastRow(), 2700);
        EXPECT_GE(index().lastColumn(), 0);
        EXPECT_LT(index().lastColumn(), 2700);
    }
    // -999 degrees of longitude is 81 E, -999 of latitude folds to 81 N.
    index().Clear();
    index().Mark(-999, -999);
    EXPECT_EQ(index().Lookup(81, 81), 0xFE);
}
