#pragma once
// The arithmetic of web-map tiles: which tile holds a point, where a tile's edges lie, the
// tile zoom for a view, where a tile comes from and where it is kept, and the colour filter of
// the tile picture. A tile address is made only of the configured server and numbers.
#include <cstdint>
#include <optional>
#include <string>

#include "map/ViewOptions.h"

namespace aerotrace {

struct WebAddresses;

// One tile of the web-map numbering: columns from 180 W eastwards, rows from the north.
struct TileNumber {
    int32_t zoom = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TileNumber&) const = default;
};

// The tile zoom for a view: 5, and one more for each of 50, 100, 200 ... 102400 that the
// zoom scale exceeds.
int automaticTileZoom(double zoomScale);

// The tile of zoom z that holds the point (radians): none above 85 degrees of latitude or
// farther than 90 whole degrees in latitude or longitude from the display centre.
std::optional<TileNumber> tileContaining(int zoom, double longitude, double latitude,
                                         double centerLat, double centerLon);

// A tile's edges, radians.
struct TileEdges {
    double north = 0, south = 0, west = 0, east = 0;
};
TileEdges tileEdges(const TileNumber& tile);

// Tile sources other than SRTM: the download address and the file below the program folder
// ("osm/", "mpq/" or "aer/" and z_x_y with the source's extension).
std::string tileAddress(BackgroundSource source, const WebAddresses& web, const TileNumber& tile);
std::string tileFile(BackgroundSource source, const TileNumber& tile);

// A tile pixel colour (0x00BBGGRR) through the colour mode of the picture.
uint32_t tileColour(BackgroundColourMode mode, uint32_t bgr);

}  // namespace aerotrace
