#pragma once
// The relief background picture: the SRTM cell pictures that cover the view are fetched once
// into srtm/tile/, stretched into a plate-carree mosaic and resampled pixel by pixel into the
// picture behind the map (BackgroundPictures::srtm, anchored by MapView::srtmAnchor). A land
// table (srtm/landmass_master.srtm from the server, srtm/landmass.srtm as kept here) spares
// the requests for sea cells. It all runs on the user-interface thread.
#include <QImage>
#include <chrono>
#include <functional>
#include <string>

#include "map/SrtmCells.h"
#include "persist/DownloadFile.h"

namespace aerotrace {

class Station;

class SrtmBackground {
  public:
    explicit SrtmBackground(Station& station);

    // Makes the SRTM picture of the current view, with the progress shown from 0 to 100
    // and hidden again afterwards (also when it ends by an exception).
    void MakeSRTM();
    // "cleanup srtm".
    void cleanupsrtm1Click();

    // 0..100 while a picture is made, -1 otherwise.
    int progress() const { return progress_; }
    // Set by the window: the progress bar shows progress().
    std::function<void()> progressShown;

    // A cell picture is a few hundred kilobytes; a stalled server must not hold the window
    // long.
    DownloadLimits limits{16ll << 20, std::chrono::milliseconds(10000),
                          std::chrono::milliseconds(60000)};
    // Once failed downloads have taken this long, the rest of a picture uses the stored
    // cells: a server that stalls after its check would otherwise hold the window for every
    // cell.
    std::chrono::milliseconds failedDownloadBudget{30000};

  private:
    void make();
    // The server check, once per generation: true while the server is available.
    bool serverAvailable();
    SrtmLandTable loadLandTable();
    // The cell picture scaled to width x height; a null picture (and the file removed) when
    // the file is no picture.
    QImage readCell(const std::string& file, int width, int height);
    void showProgress(int value);
    // Fetches a missing land cell. NoPicture: the server answered that it has none; Failed:
    // the download was cut, stalled or refused, which says nothing about the cell.
    enum class Fetch { None, Got, NoPicture, Failed };
    Fetch fetchCell(int latitude, int longitude, const std::string& file);

    Station& station_;
    bool serverTested_ = false;
    bool serverAvailable_ = true;
    std::chrono::steady_clock::duration failedDownloadTime_{};
    int progress_ = -1;
};

// Deletes the cell pictures below the program folder shorter than 1024 bytes (downloads that
// were cut off) and the fetched land table, so that the next picture fetches a fresh one.
void srtm_CleanUp(const std::string& programFolder);

}  // namespace aerotrace
