/*
 * Builds the relief picture in two passes: cell pictures are drawn into a mosaic with a fixed
 * number of pixels per degree, then each window pixel is turned back into a position and takes its
 * colour from that mosaic. A land table decides which missing cells are worth a request, and what
 * the server answers about them is written back to disk. The server check result and the time lost
 * on failed downloads are members shared by the helpers, and make() resets them before anything is
 * fetched.
 */
#include "map/SrtmBackground.h"

#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "map/TileNumbers.h"
#include "persist/AtomicFile.h"
#include "persist/DownloadFile.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180 / kPi;

// Larger cell pictures than this are no cell pictures, and are not decoded.
constexpr int kLargestCellSide = 12000;
// Cells beyond these latitudes have no pictures.
constexpr int kNorthernmostCell = 59;
constexpr int kSouthernmostCell = -59;
// The mosaic where no cell picture is: the sea, navy (0x00BBGGRR 0x800000).
const QRgb kSea = qRgb(0, 0, 0x80);

// These paths are appended to programFolder as plain text, so it has to be empty or end in a
// separator.
constexpr const char* kTileFolder = "srtm/tile/";
constexpr const char* kMasterTable = "srtm/landmass_master.srtm";
constexpr const char* kKeptTable = "srtm/landmass.srtm";
constexpr const char* kServerCheckFile = "test.jpg";
constexpr const char* kServerCheckPath = "tiles/N/E/N30E000.jpg";

uint32_t bgrOf(QRgb rgb) {
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

QRgb rgbOf(uint32_t bgr) {
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

bool exists(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// A land table file's bytes; empty when it is missing or larger than a table.
std::string readTableFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Asking for one byte more than a table holds makes a longer file come back as kBytes + 1
    // bytes, which fails the length test in SrtmLandTable::read; a shorter file comes back at its
    // own length.
    std::string bytes(SrtmLandTable::kBytes + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// The geographic extent of the view in degrees, from its centre and six border pixels.
struct Extent {
    double minLon, maxLon, minLat, maxLat;
};

// The range starts as the centre alone and is widened by each visible border pixel, so it may run
// past 180 degrees: with the centre at 179, a border point at -179 is 358 degrees below the
// maximum, more than the 324 allowed, and is taken as 181.
Extent visibleExtent(const MapView& view) {
    const double w = view.surfaceWidth, h = view.surfaceHeight;
    const MapPoint centre = view.xy2koord(w / 2, h / 2);
    Extent e{centre.longitude, centre.longitude, centre.latitude, centre.latitude};
    const double border[6][2] = {{0, 0}, {w / 2, 0}, {w, 0}, {0, h}, {w / 2, h}, {w, h}};
    for (const auto& [x, y] : border) {
        const MapPoint p = view.xy2koord(x, y);
        if (!p.visible) continue;
        double lon = p.longitude;
        // Across the date line a point belongs next to the range, not a turn away from it.
        if (lon - e.minLon > 1.8 * kPi) lon -= 2 * kPi;
        if (e.maxLon - lon > 1.8 * kPi) lon += 2 * kPi;
        e.minLon = std::min(e.minLon, lon);
        e.maxLon = std::max(e.maxLon, lon);
        e.minLat = std::min(e.minLat, p.latitude);
        e.maxLat = std::max(e.maxLat, p.latitude);
    }
    for (double* d : {&e.minLon, &e.maxLon, &e.minLat, &e.maxLat}) *d *= kDegreesPerRadian;
    return e;
}

// Restores the progress to hidden however the picture ends.
struct ProgressHidden {
    std::function<void(int)> show;
    // Being a destructor, this also covers the early returns of make(), not just its normal end.
    ~ProgressHidden() { show(-1); }
};

}  // namespace

SrtmBackground::SrtmBackground(Station& station) : station_(station) {}

void SrtmBackground::MakeSRTM() {
    const ProgressHidden hidden{[this](int value) { showProgress(value); }};
    showProgress(0);
    make();
}

void SrtmBackground::showProgress(int value) {
    // Stored before the callback runs, because the callback reads the value through progress().
    progress_ = value;
    if (progressShown) progressShown();
}

void SrtmBackground::make() {
    MapView& view = station_.view;
    // The anchor stays invalid through each early return below and is set again only once a new
    // picture is in place.
    view.srtmAnchor.valid = false;
    serverTested_ = false;
    serverAvailable_ = true;
    failedDownloadTime_ = {};

    const Extent extent = visibleExtent(view);
    const SrtmCellRange cells =
        srtmCellRange(extent.minLon, extent.maxLon, extent.minLat, extent.maxLat);
    if (cells.tooLarge()) {
        station_.memo1.add("SRTM: visible area to large");
        station_.memo1.add("      please zoom in and retry");
        return;
    }

    // A span of at least 1 keeps the mosaic from having no pixels and the progress division from
    // dividing by zero.
    const int spanX = std::max(cells.longitudeSpan(), 1), spanY = std::max(cells.latitudeSpan(), 1);
    const int resX = srtmHorizontalResolution(spanX), resY = srtmVerticalResolution(spanY);
    QImage mosaic(spanX * resX, spanY * resY, QImage::Format_RGB32);
    if (mosaic.isNull()) return;
    mosaic.fill(kSea);

    SrtmLandTable table = loadLandTable();
    const std::string folder = station_.programFolder + kTileFolder;
    {
        QPainter painter(&mosaic);
        for (int l = cells.west; l <= cells.east; ++l) {
            // The column l may lie beyond 180 while file names and the table need the wrapped
            // longitude: column 181 is the cell at -179.
            const int cellLon = srtmCellLongitude(l);
            // Rows beyond the picture latitudes are skipped but keep their place in the mosaic,
            // where they stay sea coloured.
            for (int b = std::max(cells.south, kSouthernmostCell);
                 b <= std::min(cells.north, kNorthernmostCell); ++b) {
                const std::string file = folder + srtmCellFile(b, cellLon);
                Fetch fetch = Fetch::None;
                // The order matters: a stored cell or a sea cell ends the test before
                // serverAvailable(), which may itself cause a download.
                if (!exists(file) && table.land(b, cellLon) && serverAvailable())
                    fetch = fetchCell(b, cellLon, file);
                // The file is looked for again because fetchCell may just have stored it. A stored
                // file that does not decode leaves fetch at None, so its cell is not marked as
                // sea.
                const QImage cell = exists(file) ? readCell(file, resX, resY) : QImage();
                if (!cell.isNull()) {
                    // Row 0 of the mosaic is its northern edge, so rows count down from the
                    // height: with 600 pixels per cell and a height of 1200, the southernmost cell
                    // fills rows 600 to 1199.
                    const int bottom = mosaic.height() - (b - cells.south) * resY;
                    painter.drawImage(QPoint((l - cells.west) * resX, bottom - resY), cell);
                } else if (fetch == Fetch::NoPicture || fetch == Fetch::Got) {
                    // Only the server's own answer says a cell has no picture: a lost
                    // connection or a stalled download must not spoil the table for good.
                    table.markSea(b, cellLon);
                }
            }
            showProgress(int(std::lround((l - cells.west) * 50.0 / spanX)));
        }
    }
    std::error_code ec;
    // The folder may not exist yet when no cell had to be fetched, and the table could not be
    // written without it.
    fs::create_directories(station_.programFolder + "srtm", ec);
    replaceFileAtomically(station_.programFolder + kKeptTable, table.bytes());
    showProgress(50);

    const int w = std::max(view.surfaceWidth, 1), h = std::max(view.surfaceHeight, 1);
    QImage picture(w, h, QImage::Format_RGB32);
    const QRgb offGlobe = rgbOf(view.options.colours.background);
    const BackgroundColourMode mode = view.options.backgroundColourMode;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Going from window pixel to position, rather than from mosaic to window, gives every
            // pixel exactly one colour and leaves no gaps, whatever the projection does.
            const MapPoint p = view.xy2koord(x, y);
            if (!p.visible) {
                picture.setPixel(x, y, offGlobe);
                continue;
            }
            double dx = p.longitude * kDegreesPerRadian - cells.west;
            // Brings the distance from the western edge into -180 to 180. With the edge at 178,
            // longitude -179 gives -357 and becomes 3; a point 0.3 west of the edge goes to 359.7
            // and back to -0.3, which the clamp below puts in column 0.
            if (dx < 0) dx += 360;
            if (dx > 180) dx -= 360;
            const double dy = p.latitude * kDegreesPerRadian - cells.south;
            // The edge of the range rounds to one pixel past the mosaic.
            const int mx = std::clamp(int(std::lround(resX * dx)), 0, mosaic.width() - 1);
            const int my =
                std::clamp(mosaic.height() - int(std::lround(resY * dy)), 0, mosaic.height() - 1);
            picture.setPixel(x, y, rgbOf(tileColour(mode, bgrOf(mosaic.pixel(mx, my)))));
        }
        showProgress(50 + int(std::lround(x * 50.0 / w)));
    }
    // The old picture is replaced only after the new one is complete, and the anchor then records
    // the centre and zoom it was made for.
    station_.backgrounds.srtm = std::move(picture);

    view.srtmAnchor = BackgroundAnchor{view.CenterLat, view.CenterLon, view.ZoomScale, 0, 0, true};
    view.options.srtmBackground = true;
    view.options.osmBackground = false;
    view.repaintPPI(false, true);
}

SrtmBackground::Fetch SrtmBackground::fetchCell(int latitude, int longitude,
                                                const std::string& file) {
    // The budget is tested before a download starts, so one begun below it may overrun it: after
    // failures of 20 and 15 seconds against a budget of 30, the third cell is no longer requested.
    if (failedDownloadTime_ >= failedDownloadBudget) return Fetch::None;
    const auto started = std::chrono::steady_clock::now();
    if (station_.downloads.DownloadFile(
            webAddress(station_.web.srtm, srtmCellPath(latitude, longitude)), file, limits))
        return Fetch::Got;
    const int status = station_.downloads.lastStatus();
    // A 4xx status is an answer about this cell and costs no budget; any other failure is charged
    // with the time it took.
    if (status >= 400 && status < 500) return Fetch::NoPicture;
    failedDownloadTime_ += std::chrono::steady_clock::now() - started;
    return Fetch::Failed;
}

bool SrtmBackground::serverAvailable() {
    if (serverTested_) return serverAvailable_;
    // Set before the download so that a failed check is remembered too and not repeated for each
    // cell.
    serverTested_ = true;
    const std::string folder = station_.programFolder + kTileFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string file = folder + kServerCheckFile;
    // With the old check file gone, finding the file after the download proves that this download
    // delivered it.
    fs::remove(file, ec);
    station_.downloads.DownloadFile(webAddress(station_.web.srtm, kServerCheckPath), file, limits);
    serverAvailable_ = exists(file);
    station_.memo1.add(serverAvailable_ ? "SRTM-server: OK" : "SRTM-server: FAIL");
    return serverAvailable_;
}

SrtmLandTable SrtmBackground::loadLandTable() {
    const std::string master = station_.programFolder + kMasterTable;
    if (!exists(master)) {
        bool fetched = false;
        if (serverAvailable()) {
            fetched = station_.downloads.DownloadFile(
                webAddress(station_.web.srtm, "landmass_master.srtm"), master, limits);
        }
        station_.memo1.add(fetched ? "SRTM-masterfile: OK" : "SRTM-masterfile: FAIL");
    }
    SrtmLandTable table;
    // The master table comes first and the kept one is only the fallback. If neither has the right
    // length, the table is returned as constructed.
    if (table.read(readTableFile(master))) return table;
    // A reply that is no table is of no use to a later picture either.
    std::error_code ec;
    if (exists(master)) fs::remove(master, ec);
    table.read(readTableFile(station_.programFolder + kKeptTable));
    return table;
}

QImage SrtmBackground::readCell(const std::string& file, int width, int height) {
    QImageReader reader(QString::fromStdString(file));
    reader.setDecideFormatFromContent(true);
    // The size is read from the header before decoding, so an oversized picture is rejected
    // without allocating its pixels. An unknown size leaves the cell null, and the file is removed
    // like any unreadable one.
    const QSize size = reader.size();
    QImage cell;
    if (size.isValid() && size.width() <= kLargestCellSide && size.height() <= kLargestCellSide) {
        reader.setScaledSize(QSize(width, height));
        cell = reader.read();
    }
    if (cell.isNull()) {
        // A file that is no picture is fetched anew by a later picture.
        std::error_code ec;
        fs::remove(file, ec);
        return {};
    }
    // Covers a reader that did not deliver the requested size; the mosaic position assumes exactly
    // width by height pixels.
    if (cell.size() != QSize(width, height)) cell = cell.scaled(width, height);
    return cell.convertToFormat(QImage::Format_RGB32);
}

void SrtmBackground::cleanupsrtm1Click() {
    srtm_CleanUp(station_.programFolder);
}

void srtm_CleanUp(const std::string& programFolder) {
    // A cell picture shorter than this was cut off while it was fetched.
    constexpr std::uintmax_t kSmallestCell = 1024;
    std::error_code ec;
    // A missing tile folder sets ec and the loop body never runs. increment() sets ec anew, so a
    // failed removal does not end the walk.
    for (fs::directory_iterator it(programFolder + kTileFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".jpg" || !it->is_regular_file(ec)) continue;
        // On an error file_size returns the largest value, so a file whose size cannot be read is
        // kept. A file of 1023 bytes goes, one of 1024 stays.
        if (it->file_size(ec) < kSmallestCell && !ec) fs::remove(path, ec);
    }
    fs::remove(programFolder + kMasterTable, ec);
}

}  // namespace aerotrace
