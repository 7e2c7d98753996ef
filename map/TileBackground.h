#pragma once
// The background picture made from web-map tiles: the tiles that cover the view are found,
// missing ones fetched into the tile folder, and every tile pixel re-projected into the
// picture behind the map (BackgroundPictures::tile, anchored by MapView::tileAnchor). It all
// runs on the user-interface thread; the picture grows on screen tile by tile.
#include <QImage>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "persist/DownloadFile.h"
#include "station/MapPoint.h"

namespace aerotrace {

class Station;

// One tile while it is processed.
struct Tosmtile {
    int32_t zoom = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool loaded = false;  // the tile was processed and drawn
    std::string url;      // download address
    std::string file;     // local file
    QImage picture;       // 256 x 256
    MapPoint southWest, northEast, southEast, northWest;
};

class TileBackground {
  public:
    static constexpr int kTileSize = 256;
    // Rows and columns tried on each side of the centre tile.
    static constexpr int kTilesEachSide = 10;

    explicit TileBackground(Station& station);

    // "Background Picture" under "load Maps" and the tool button: the picture of the selected
    // source, or the SRTM picture when "SRTM" is selected.
    void OSMmap1Click();
    // The tile picture at a tile zoom, 0 for the zoom that suits the view.
    void loadOSM(int zoom);
    // Finds, fetches, loads and draws the tile that holds a point (radians).
    void osm_koord2tile(int zoom, Tosmtile& tile, double longitude, double latitude);
    // The tile's four corners, projected for the current view.
    void osm_tile2koord(Tosmtile& tile);
    // "cleanup osm".
    void cleanuposm1Click();

    bool busy() const { return busy_; }

    // A tile is a few ten kilobytes, and a stalled tile server must not hold the window long.
    DownloadLimits limits{4ll << 20, std::chrono::milliseconds(10000),
                          std::chrono::milliseconds(30000)};
    // Once failed downloads have taken this long, the rest of a generation uses the stored
    // tiles: a server that does not answer would otherwise hold the window for every tile.
    std::chrono::milliseconds failedDownloadBudget{30000};

    // Set by the windows: the "Information" notice, shown modally before the first
    // OpenStreetMap tile of a generation is fetched; the window shows the picture so far; the
    // SRTM picture is made.
    std::function<void()> showNotice;
    std::function<void()> tileShown;
    std::function<void()> MakeSRTM;

  private:
    void fetch(Tosmtile& tile);
    void paint(const Tosmtile& tile);

    Station& station_;
    bool noticeShown_ = false;
    bool busy_ = false;
    std::chrono::steady_clock::duration failedDownloadTime_{};
};

// Deletes the OpenStreetMap tiles below the program folder shorter than 1024 bytes: downloads
// that were cut off.
void osm_CleanUp(const std::string& programFolder);

// A tile file as a 256 x 256 picture; a null picture when the file is no picture.
QImage readTilePicture(const std::string& file);

}  // namespace aerotrace
