// The tile arithmetic of the background picture: the tile zoom of a view, the tile that holds
// a point, a tile's edges, where a tile comes from and is kept, and the colour modes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/TileNumbers.h"
#include "station/WebAddresses.h"

using namespace aerotrace;

namespace {

// Radians per degree; the tile functions take and return radians, while the tables below are in
// degrees.
constexpr double kDeg = std::numbers::pi / 180;

TEST(TileNumbers, TheTileZoomGrowsWithEachThresholdTheZoomScaleExceeds) {
    // The thresholds double from 50 on, and a scale equal to one does not yet exceed it. 3201
    // exceeds seven of them (50 to 3200), giving 5 + 7 = 12; 102400 gives 16, and anything above
    // it stays at 17.
    const struct {
        double scale;
        int zoom;
    } cases[] = {{20, 5},  {50, 5},    {50.5, 6},  {100, 6},     {100.5, 7},
                 {200, 7}, {200.1, 8}, {3201, 12}, {102400, 16}, {1e9, 17}};
    for (const auto& c : cases) EXPECT_EQ(automaticTileZoom(c.scale), c.zoom) << c.scale;
}

TEST(TileNumbers, ThePointFindsItsTileOrNoneWhenTooFarNorthOrFromTheCentre) {
    // At zoom 6 there are 64 columns: longitude 6 gives 186 / 360 * 64 = 33.07, column 33.
    // Longitude 185 wraps to -175 and gives 0.89, column 0. Rows count from the north. Where found
    // is false, x and y are not looked at.
    const struct {
        int zoom;
        double lonDeg, latDeg, centerLatDeg, centerLonDeg;
        bool found;
        int x, y;
    } cases[] = {
        {6, 6, 51, 51, 6, true, 33, 21},
        {0, -120, -60, -60, -120, true, 0, 0},
        {5, 0.001, -0.001, 0, 0, true, 16, 16},
        {6, 185, 10, 10, 175, true, 0, 30},     // east of the date line, wrapped
        {6, -185, 10, 10, -175, true, 63, 30},  // west of it
        {6, 180, 0, 0, 180, true, 63, 32},      // the east rim is in the last column
        {6, 6, 86, 86, 6, false, 0, 0},         // beyond the tiles' reach
        {6, 6, -85.5, -85, 6, false, 0, 0},
        {6, 100, 0, 0, 0, false, 0, 0},  // more than 90 degrees from the centre
        {6, 0, 60, -40, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Mind the order: the point is passed as longitude, latitude, but the centre as latitude,
        // longitude.
        const auto tile = tileContaining(c.zoom, c.lonDeg * kDeg, c.latDeg * kDeg,
                                         c.centerLatDeg * kDeg, c.centerLonDeg * kDeg);
        ASSERT_EQ(tile.has_value(), c.found) << c.lonDeg << " " << c.latDeg;
        if (!tile) continue;
        EXPECT_EQ(*tile, (TileNumber{c.zoom, c.x, c.y})) << c.lonDeg << " " << c.latDeg;
    }
}

TEST(TileNumbers, ATileHoldsThePointsWithinItsEdges) {
    // At zoom 1 the world is 2 x 2 tiles and this is the north-western one. It reaches to 85.0511
    // degrees, where the square Mercator map ends, and not to the pole.
    const TileEdges top = tileEdges({1, 0, 0});
    EXPECT_NEAR(top.north / kDeg, 85.0511, 1e-4);
    EXPECT_NEAR(top.south, 0, 1e-12);
    EXPECT_NEAR(top.west / kDeg, -180, 1e-12);
    EXPECT_NEAR(top.east / kDeg, 0, 1e-12);
    for (const TileNumber t :
         {TileNumber{6, 33, 21}, TileNumber{7, 0, 100}, TileNumber{5, 31, 3}}) {
        const TileEdges e = tileEdges(t);
        EXPECT_GT(e.north, e.south);
        EXPECT_NEAR(e.east - e.west, 2 * std::numbers::pi / (1 << t.zoom), 1e-12);
        const double lat = (e.north + e.south) / 2, lon = (e.west + e.east) / 2;
        // The tile's own middle serves as the view centre, so the limit on the distance from the
        // centre cannot interfere.
        EXPECT_EQ(tileContaining(t.zoom, lon, lat, lat, lon), t);
        // Just inside each corner.
        EXPECT_EQ(tileContaining(t.zoom, e.west + 1e-9, e.north - 1e-9, lat, lon), t);
        EXPECT_EQ(tileContaining(t.zoom, e.east - 1e-9, e.south + 1e-9, lat, lon), t);
    }
}

TEST(TileNumbers, EachSourceHasItsAddressAndItsFolder) {
    WebAddresses web;
    web.osmTiles = "http://osm.example/";
    // This base address has no slash at its end, the other two have one; the results must have
    // exactly one slash there either way.
    web.mapQuestTiles = "http://mq.example/tiles/1.0.0/osm";
    web.aerialTiles = "http://mq.example/naip/";
    const TileNumber t{6, 33, 21};
    const struct {
        BackgroundSource source;
        const char* address;
        const char* file;
    } cases[] = {
        {BackgroundSource::OpenStreetMap, "http://osm.example/6/33/21.png", "osm/6_33_21.png"},
        {BackgroundSource::MapQuestOsm, "http://mq.example/tiles/1.0.0/osm/6/33/21.png",
         "mpq/6_33_21.jpg"},
        {BackgroundSource::MapQuestAerial, "http://mq.example/naip/6/33/21.jpg", "aer/6_33_21.jpg"},
    };
    // The address and the stored name may differ in extension: the second source is fetched as
    // .png but kept as .jpg.
    for (const auto& c : cases) {
        EXPECT_EQ(tileAddress(c.source, web, t), c.address);
        EXPECT_EQ(tileFile(c.source, t), c.file);
    }
}

TEST(TileNumbers, TheColourModesLightenOrGreyTheTilePixels) {
    using M = BackgroundColourMode;
    // The values fit these sums: LessColour halves a channel and adds 0x80, Pale quarters it and
    // adds 0xC0. Gray adds an eighth of the sum of the three channels to 0x9F, so white gives 159
    // + 765 / 8 = 254, just short of white.
    const struct {
        M mode;
        uint32_t in, out;
    } cases[] = {
        {M::FullColour, 0x123456, 0x123456}, {M::LessColour, 0x000000, 0x808080},
        {M::LessColour, 0xFFFFFF, 0xFFFFFF}, {M::LessColour, 0x0000FF, 0x8080FF},
        {M::Pale, 0x000000, 0xC0C0C0},       {M::Pale, 0x0000FF, 0xC0C0FF},
        {M::Pale, 0xFFFFFF, 0xFFFFFF},       {M::Gray, 0xFFFFFF, 0xFEFEFE},
        {M::Gray, 0x000000, 0x9F9F9F},       {M::Gray, 0x0000FF, 0xBEBEBE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileColour(c.mode, c.in), c.out) << int(c.mode) << " " << std::hex << c.in;
}

}  // namespace
