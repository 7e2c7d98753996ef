/*
 * Converts between positions in radians and tile numbers by the Web Mercator formulas, and derives
 * addresses, file names and filtered colours from them. Finding a tile and computing its edges are
 * inverse to each other, so the middle between a tile's edges leads back to that tile. Nothing
 * here keeps state.
 */
#include "map/TileNumbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "persist/DownloadFile.h"
#include "station/WebAddresses.h"

namespace aerotrace {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

std::string zxy(const TileNumber& t, const char* separator) {
    return std::to_string(t.zoom) + separator + std::to_string(t.x) + separator +
           std::to_string(t.y);
}

}  // namespace

// A scale of 150 exceeds 50 and 100 and gives 7. There are twelve thresholds, so the result stays
// within 5..17.
int automaticTileZoom(double zoomScale) {
    int zoom = 5;
    for (double threshold = 50; threshold <= 102400; threshold *= 2)
        if (zoomScale > threshold) ++zoom;
    return zoom;
}

std::optional<TileNumber> tileContaining(int zoom, double longitude, double latitude,
                                         double centerLat, double centerLon) {
    // The negated comparison also turns away a latitude that is not a number. The zoom limit keeps
    // tile numbers within int32_t.
    if (!(std::fabs(latitude) <= 85 * kDegree) || zoom < 0 || zoom > 30) return std::nullopt;
    if (std::fabs(std::round((centerLat - latitude) / kDegree)) > 90 ||
        std::fabs(std::round((centerLon - longitude) / kDegree)) > 90)
        return std::nullopt;
    if (longitude > kPi) longitude -= 2 * kPi;
    if (longitude < -kPi) longitude += 2 * kPi;
    const int64_t n = int64_t(1) << zoom;
    TileNumber tile{zoom, 0, 0};
    // At zoom 5, longitude 10 gives 190 / 360 * 32 = 16.9, so column 16.
    const double x = (longitude / kDegree + 180) / 360 * double(n);
    const double y =
        (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / kPi) / 2 * double(n);
    // A point on the east or south rim belongs to the last tile, not to one past it.
    tile.x = int32_t(std::clamp<int64_t>(int64_t(x), 0, n - 1));
    tile.y = int32_t(std::clamp<int64_t>(int64_t(y), 0, n - 1));
    return tile;
}

TileEdges tileEdges(const TileNumber& t) {
    const double n = std::ldexp(1.0, t.zoom);
    TileEdges e;
    // The inverse of the row formula above: row 0 starts near 85.05 degrees, where the square
    // Mercator map ends.
    e.north = std::atan(std::sinh(kPi * (1 - 2 * t.y / n)));
    e.south = std::atan(std::sinh(kPi * (1 - 2 * (t.y + 1) / n)));
    e.west = (t.x / n * 360 - 180) * kDegree;
    e.east = e.west + 2 * kPi / n;
    return e;
}

std::string tileAddress(BackgroundSource source, const WebAddresses& web, const TileNumber& t) {
    const std::string path = zxy(t, "/");
    switch (source) {
        case BackgroundSource::OpenStreetMap:
            return webAddress(web.osmTiles, path + ".png");
        case BackgroundSource::MapQuestAerial:
            return webAddress(web.aerialTiles, path + ".jpg");
        case BackgroundSource::MapQuestOsm:
        case BackgroundSource::Srtm:
            break;
    }
    return webAddress(web.mapQuestTiles, path + ".png");
}

std::string tileFile(BackgroundSource source, const TileNumber& t) {
    switch (source) {
        case BackgroundSource::OpenStreetMap:
            return "osm/" + zxy(t, "_") + ".png";
        case BackgroundSource::MapQuestAerial:
            return "aer/" + zxy(t, "_") + ".jpg";
        case BackgroundSource::MapQuestOsm:
        case BackgroundSource::Srtm:
            break;
    }
    return "mpq/" + zxy(t, "_") + ".jpg";
}

uint32_t tileColour(BackgroundColourMode mode, uint32_t c) {
    switch (mode) {
        case BackgroundColourMode::FullColour:
            return c & 0xFFFFFF;
        case BackgroundColourMode::LessColour:
            // Each channel is halved and lifted to 128..255. The mask removes the bit that the
            // shift carries over from the neighbouring channel.
            return ((c >> 1) & 0x7F7F7F) | 0x808080;
        case BackgroundColourMode::Pale:
            return ((c >> 2) & 0x3F3F3F) | 0xC0C0C0;
        case BackgroundColourMode::Gray: {
            // The channel sum of 0..765 divided by 8 gives 0..95, so the gray lies in 159..254 and
            // fits one byte.
            const uint32_t g = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 8 + 159;
            return g | (g << 8) | (g << 16);
        }
    }
    return c & 0xFFFFFF;
}

}  // namespace aerotrace
