/*
 * Builds a background picture by walking web-map tiles outwards from the view's centre. Each tile
 * is numbered, read from disk or downloaded first, projected corner by corner and painted into the
 * shared picture in the station's backgrounds. The projected corners then steer the walk: they
 * tell whether a column or row has reached the image edge. A click starts one generation, which
 * resets the notice flag and the time spent on failed downloads. A separate clean-up deletes
 * stored tiles that are too short.
 */
#include "map/TileBackground.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "map/Projection.h"
#include "map/TileNumbers.h"
#include "persist/DownloadFile.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

// Larger tile files than this are no tiles, and are not decoded.
constexpr int kLargestTileSide = 4096;
// The tile of a missing file: pure red.
constexpr uint32_t kMissingTileColour = 0x0000FF;

// Qt keeps red in the high colour byte, the map's colours keep it in the low one: qRgb(255, 0, 0)
// becomes 0x0000FF. The alpha byte is dropped.
uint32_t bgrOf(QRgb rgb) {
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

QRgb rgbOf(uint32_t bgr) {
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The remainder to the nearest whole turn, so the result lies within -pi..pi: 190 degrees become
// -170.
double wrapLongitude(double longitude) {
    return std::remainder(longitude, 2 * kPi);
}

// A projected corner beyond the globe's rim counts as outside the image on every side.
bool above(const MapPoint& p, int h2) {
    return !p.visible || p.y < -h2;
}
bool below(const MapPoint& p, int h2) {
    return !p.visible || p.y > h2;
}
// An invisible corner gives false here, unlike in above and below: a column seen only beyond the
// rim must not ask for yet another column.
bool leftOfRightEdge(const MapPoint& p, int w2) {
    return p.visible && p.x < w2;
}
bool rightOfLeftEdge(const MapPoint& p, int w2) {
    return p.visible && p.x > -w2;
}

}  // namespace

TileBackground::TileBackground(Station& station) : station_(station) {}

// The callbacks run in the middle of a generation, and a click arriving through one of them must
// not restart the picture being painted; busy_ turns it away. It is cleared after the catch, so a
// failed generation does not block the next.
void TileBackground::OSMmap1Click() {
    if (busy_) return;
    busy_ = true;
    noticeShown_ = false;
    try {
        if (station_.view.options.backgroundSource == BackgroundSource::Srtm) {
            if (MakeSRTM) MakeSRTM();
        } else {
            loadOSM(0);
        }
    } catch (const std::exception&) {
        station_.logs.Elog("loadOSM");
    }
    busy_ = false;
}

void TileBackground::loadOSM(int zoom) {
    MapView& view = station_.view;
    const int z = zoom > 0 ? zoom : automaticTileZoom(view.ZoomScale);
    const int w = std::max(view.surfaceWidth, 1), h = std::max(view.surfaceHeight, 1);
    const int w2 = w / 2, h2 = h / 2;
    QImage& picture = station_.backgrounds.tile;
    picture = QImage(w, h, QImage::Format_RGB32);
    picture.fill(rgbOf(view.options.colours.background));
    failedDownloadTime_ = {};

    // The picture belongs to this view from the first tile on, so it shows as it grows.
    view.tileAnchor = BackgroundAnchor{view.CenterLat, view.CenterLon, view.ZoomScale, 0, 0, true};
    view.options.osmBackground = true;
    view.options.srtmBackground = false;

    // The tiles are walked by their numbers from the one under the centre, each visited at its
    // middle: a row of tiles is lower than its width away from the equator, and stepping by
    // degrees would skip whole rows there.
    const int64_t n = int64_t(1) << z;
    // tileContaining refuses latitudes beyond 85 degrees, so a centre nearer the pole starts from
    // the last accepted latitude. The point is also passed as its own centre, which makes the
    // distance test pass.
    const double startLatitude = std::clamp(view.CenterLat, -85 * kDegree, 85 * kDegree);
    const std::optional<TileNumber> start =
        tileContaining(z, wrapLongitude(view.CenterLon), startLatitude, startLatitude,
                       wrapLongitude(view.CenterLon));
    if (start) {
        const double tileWidth = 2 * kPi / double(n);
        const TileEdges startEdges = tileEdges(*start);
        // The middle of the start tile, kept on the same turn as CenterLon. At zoom 5 a tile is
        // 11.25 degrees wide; a centre at 10 degrees lies in the tile from 0, giving 10 + (0 +
        // 5.625 - 10) = 5.625. Without this, columns across the 180 degree line would seem a whole
        // turn away from the centre and be rejected.
        const double firstColumn =
            view.CenterLon + (startEdges.west + tileWidth / 2 - wrapLongitude(view.CenterLon));
        const auto rowMiddle = [z](int64_t y) {
            const TileEdges e = tileEdges(TileNumber{z, 0, int32_t(y)});
            return (e.north + e.south) / 2;
        };
        // One column; true when a processed tile's eastern (or western) corner falls short
        // of the image edge on that side.
        const auto column = [&](int i, bool eastward) {
            const double longitude = firstColumn + i * tileWidth;
            bool shortOfEdge = false;
            const auto note = [&](const Tosmtile& t) {
                shortOfEdge = shortOfEdge || (eastward ? leftOfRightEdge(t.northEast, w2) ||
                                                             leftOfRightEdge(t.southEast, w2)
                                                       : rightOfLeftEdge(t.northWest, w2) ||
                                                             rightOfLeftEdge(t.southWest, w2));
            };
            // Northwards from the start row, which this loop alone handles; the southward loop
            // begins at 1 so that no row is painted twice. A column ends at the numbering's rim,
            // at a refused tile, or once both outer corners are past the image.
            for (int j = 0; j <= kTilesEachSide && start->y - j >= 0; ++j) {
                Tosmtile tile;
                osm_koord2tile(z, tile, longitude, rowMiddle(start->y - j));
                if (!tile.loaded) break;
                note(tile);
                if (above(tile.northEast, h2) && above(tile.northWest, h2)) break;
            }
            for (int j = 1; j <= kTilesEachSide && start->y + j < n; ++j) {
                Tosmtile tile;
                osm_koord2tile(z, tile, longitude, rowMiddle(start->y + j));
                if (!tile.loaded) break;
                note(tile);
                if (below(tile.southWest, h2) && below(tile.southEast, h2)) break;
            }
            return shortOfEdge;
        };
        // The column under the centre belongs to this loop, the westward one starts beside it. The
        // limit of 10 on each side bounds a generation to 21 columns of at most 21 rows.
        for (int i = 0; i <= kTilesEachSide && column(i, true); ++i) {
        }
        for (int i = -1; i >= -kTilesEachSide && column(i, false); --i) {
        }
    }
    view.repaintPPI(false, true);
}

void TileBackground::osm_koord2tile(int zoom, Tosmtile& tile, double longitude, double latitude) {
    tile.loaded = false;
    const MapView& view = station_.view;
    const std::optional<TileNumber> number =
        tileContaining(zoom, longitude, latitude, view.CenterLat, view.CenterLon);
    if (!number) return;
    tile.zoom = number->zoom;
    tile.x = number->x;
    tile.y = number->y;
    const BackgroundSource source = view.options.backgroundSource;
    tile.url = tileAddress(source, station_.web, *number);
    tile.file = station_.programFolder + tileFile(source, *number);

    std::error_code ec;
    // A stored file is used whatever its age. The outcome of fetch is not asked for, because
    // reading the file decides whether there is a picture.
    if (!fs::exists(tile.file, ec)) fetch(tile);
    tile.picture = readTilePicture(tile.file);
    // A file that is no picture is of no use to a later generation either.
    if (tile.picture.isNull()) fs::remove(tile.file, ec);
    if (tile.picture.isNull()) {
        tile.picture = QImage(kTileSize, kTileSize, QImage::Format_RGB32);
        // The placeholder still passes through the colour mode when painted: in Pale, 0x0000FF
        // comes out as 0xC0C0FF, a light red. The tile counts as loaded, so one gap does not end
        // its column.
        tile.picture.fill(rgbOf(kMissingTileColour));
    }
    osm_tile2koord(tile);
    paint(tile);
    tile.loaded = true;
    station_.view.repaintPPI(false, true);
    if (tileShown) tileShown();
}

// Only failures use up the budget, and it is tested before a download starts, so the last failure
// may overrun it. With the default 30,000 ms, three failures of 10 seconds each make later calls
// return at once.
void TileBackground::fetch(Tosmtile& tile) {
    if (failedDownloadTime_ >= failedDownloadBudget) return;
    if (station_.view.options.backgroundSource == BackgroundSource::OpenStreetMap &&
        !noticeShown_ && !station_.options.skipOsmNotice) {
        noticeShown_ = true;
        if (showNotice) showNotice();
    }
    std::error_code ec;
    fs::create_directories(fs::path(tile.file).parent_path(), ec);
    const auto started = std::chrono::steady_clock::now();
    if (!station_.downloads.DownloadFile(tile.url, tile.file, limits))
        failedDownloadTime_ += std::chrono::steady_clock::now() - started;
}

void TileBackground::osm_tile2koord(Tosmtile& tile) {
    const TileEdges e = tileEdges(TileNumber{tile.zoom, tile.x, tile.y});
    const auto corner = [this](MapPoint& p, double latitude, double longitude) {
        p.latitude = latitude;
        p.longitude = longitude;
        sincos(p);
        station_.view.movepunkt(p);
    };
    corner(tile.northWest, e.north, e.west);
    corner(tile.southEast, e.south, e.east);
    corner(tile.northEast, e.north, e.east);
    corner(tile.southWest, e.south, e.west);
}

void TileBackground::paint(const Tosmtile& tile) {
    QImage& picture = station_.backgrounds.tile;
    const int w = picture.width(), h = picture.height();
    const TileEdges e = tileEdges(TileNumber{tile.zoom, tile.x, tile.y});
    // Steps are 1/255 of the tile, so grid point 0 lies on the south or west edge, point 255 on
    // the opposite edge and point 256 one step beyond it.
    const double dLat = (e.north - e.south) / (kTileSize - 1);
    const double dLon = (e.east - e.west) / (kTileSize - 1);
    const Projection projection = station_.view.projection();

    // The corners of the pixel cells, each projected once: cell (r, c) spans grid points
    // (r, c) to (r + 1, c + 1). Rows count from the south.
    constexpr int kGrid = kTileSize + 1;
    struct Corner {
        int32_t x, y;
        bool visible;
    };
    std::vector<Corner> grid(std::size_t(kGrid) * kGrid);
    for (int r = 0; r < kGrid; ++r) {
        for (int c = 0; c < kGrid; ++c) {
            MapPoint p;
            p.latitude = e.south + r * dLat;
            p.longitude = e.west + c * dLon;
            sincos(p);
            projection.movepunkt(p);
            // Projected points count from the display centre with y growing downwards; half the
            // picture size moves them to picture pixels.
            grid[std::size_t(r) * kGrid + c] = {p.x + w / 2, p.y + h / 2, p.visible};
        }
    }

    const BackgroundColourMode mode = station_.view.options.backgroundColourMode;
    for (int r = 0; r < kTileSize; ++r) {
        const auto* source =
            reinterpret_cast<const QRgb*>(tile.picture.constScanLine(kTileSize - 1 - r));
        for (int c = 0; c < kTileSize; ++c) {
            const Corner& a = grid[std::size_t(r) * kGrid + c];
            const Corner& b = grid[std::size_t(r + 1) * kGrid + c + 1];
            if (!a.visible || !b.visible) continue;
            // Corner a is the south-west and b the north-east one, hence b.y is the top. Both ends
            // are inclusive, so a cell smaller than a pixel still paints one: from (-5, 20) to (3,
            // 18) it fills x 0..3 and y 18..20. An empty range after clipping is skipped.
            const int x1 = std::max(a.x, 0), x2 = std::min(b.x, w - 1);
            const int y1 = std::max(b.y, 0), y2 = std::min(a.y, h - 1);
            if (x1 > x2 || y1 > y2) continue;
            const QRgb colour = rgbOf(tileColour(mode, bgrOf(source[c])));
            for (int y = y1; y <= y2; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                std::fill(line + x1, line + x2 + 1, colour);
            }
        }
    }
}

void TileBackground::cleanuposm1Click() {
    osm_CleanUp(station_.programFolder);
}

// Looks only at ".png" files directly in "osm". A missing folder sets ec and ends the loop before
// its first pass; an error on a single file does not, since increment sets ec afresh.
void osm_CleanUp(const std::string& programFolder) {
    // A tile shorter than this was cut off while it was fetched.
    constexpr std::uintmax_t kSmallestTile = 1024;
    std::error_code ec;
    for (fs::directory_iterator it(programFolder + "osm", ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".png" || !it->is_regular_file(ec)) continue;
        if (it->file_size(ec) < kSmallestTile && !ec) fs::remove(path, ec);
    }
}

QImage readTilePicture(const std::string& file) {
    // By its content: the MapQuest OSM tiles are kept as ".jpg" whatever the server sent.
    QImageReader reader(QString::fromStdString(file));
    reader.setDecideFormatFromContent(true);
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestTileSide || size.height() > kLargestTileSide)
        return {};
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    if (picture.size() != QSize(TileBackground::kTileSize, TileBackground::kTileSize))
        picture = picture.scaled(TileBackground::kTileSize, TileBackground::kTileSize);
    // paint reads the lines as QRgb, which needs 32 bits per pixel.
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace aerotrace
