/*
 * Saves and restores a map position as a set of files sharing one base name: a .pos file with two
 * fixed-layout records, two JPEG backgrounds and two range tables. Saving builds the records from
 * the current view, anchors and main window, then replaces the files one by one, the .pos file
 * first. Loading checks the .pos file completely before it touches the station, then sets anchors,
 * pictures, window place and view, repaints, and reads the range tables last. Pictures and tables
 * are optional on loading, so a set with only a sound .pos file still restores the position.
 */
#include "persist/PositionFiles.h"

#include <QBuffer>
#include <QImage>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>

#include "persist/AtomicFile.h"
#include "station/Station.h"

// put() and get() copy values in the machine's own byte order, so on a big-endian machine the
// files would come out with their bytes reversed.
static_assert(std::endian::native == std::endian::little, "the files are little-endian");

namespace aerotrace {
namespace {

constexpr int kJpegQuality = 80;
constexpr int32_t kPlaceLimit = 32767;  // pixels

// The type of the value decides how many bytes are written, so a field's type is part of the file
// format. The buffer must already reach offset + sizeof value; memcpy is used because offsets in a
// string need not be aligned for T.
template <typename T>
void put(std::string& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

template <typename T>
T get(std::string_view in, std::size_t offset) {
    T value;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

// Both limits are included. NaN and infinity are refused, so a damaged double can not get into the
// view or the range tables.
bool within(double v, double low, double high) {
    return std::isfinite(v) && v >= low && v <= high;
}

// An empty file gives an empty string, not nullopt: callers can tell "not there or not readable"
// from "there but too short", which the decoders then refuse.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The base name: the path without its last four characters (normally ".pos").
std::string baseOf(const std::string& posPath) {
    return posPath.size() >= 4 ? posPath.substr(0, posPath.size() - 4) : std::string();
}

// Returns an empty string when encoding fails, which save() treats as an error. The size is raised
// to at least 1 x 1 because a QImage with a zero side is null and could not be encoded.
std::string jpegBytes(const QImage& picture, int width, int height) {
    // A picture never made is saved as an empty one of the map's size, so the set is whole.
    QImage image = picture.isNull()
                       ? QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
                       : picture;
    if (picture.isNull()) image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", kJpegQuality)) return {};
    return bytes.toStdString();
}

}  // namespace

// --- Records ---------------------------------------------------------------------------------

std::string encodePositionRecord(const PositionRecord& r) {
    // Zero-filled first, so bytes 0 to 7 and the gap at 45 to 47, which no field uses, are the
    // same in every file. The last field starts at 60 and ends at byte 64.
    std::string out(PositionRecord::kBytes, '\0');
    put(out, 8, r.latitude);
    put(out, 16, r.longitude);
    put(out, 24, r.zoomScale);
    put(out, 32, r.zoomLevel);
    put(out, 36, r.x);
    put(out, 40, r.y);
    out[44] = r.valid ? 1 : 0;
    put(out, 48, r.width);
    put(out, 52, r.height);
    put(out, 56, r.top);
    put(out, 60, r.left);
    return out;
}

// Longer input is accepted and only the first record read, so load() can pass the whole file for
// the first record and a substring for the second. On false the caller's record is unchanged, as
// the fields go into a local copy first.
bool decodePositionRecord(std::string_view in, PositionRecord& r) {
    if (in.size() < PositionRecord::kBytes) return false;
    PositionRecord d;
    d.latitude = get<double>(in, 8);
    d.longitude = get<double>(in, 16);
    d.zoomScale = get<double>(in, 24);
    d.zoomLevel = get<int32_t>(in, 32);
    d.x = get<int32_t>(in, 36);
    d.y = get<int32_t>(in, 40);
    const uint8_t valid = static_cast<uint8_t>(in[44]);
    d.valid = valid == 1;
    d.width = get<int32_t>(in, 48);
    d.height = get<int32_t>(in, 52);
    d.top = get<int32_t>(in, 56);
    d.left = get<int32_t>(in, 60);
    const double pi = std::numbers::pi;
    // Angles are in radians: latitude up to a quarter turn either way, longitude up to a full
    // turn, so a value such as 3.5, just past pi, still passes. The valid byte must be 0 or 1; a 2
    // refuses the record instead of counting as false.
    const bool sound = within(d.latitude, -pi / 2, pi / 2) &&
                       within(d.longitude, -2 * pi, 2 * pi) && within(d.zoomScale, 0, 1e12) &&
                       d.zoomLevel >= MapView::kMinZoomLevel &&
                       d.zoomLevel <= MapView::kMaxZoomLevel && valid <= 1 && d.width >= 0 &&
                       d.width <= kPlaceLimit && d.height >= 0 && d.height <= kPlaceLimit &&
                       std::abs(d.top) <= kPlaceLimit && std::abs(d.left) <= kPlaceLimit;
    if (!sound) return false;
    r = d;
    return true;
}

std::string encodeRangeTable(const RangeTable& table) {
    std::string out(kRangeEntries * kRangeRecordBytes, '\0');
    for (int i = 0; i < kRangeEntries; ++i) {
        // Entry i starts at i * kRangeRecordBytes and its fields are placed relative to that; the
        // three payload words land at 52, 56 and 60. decodeRangeTable() repeats these offsets, so
        // both must change together.
        const std::size_t at = static_cast<std::size_t>(i) * kRangeRecordBytes;
        const RangeEntry& e = table[i];
        put(out, at + 0, e.range);
        put(out, at + 8, e.point.longitude);
        put(out, at + 16, e.point.latitude);
        put(out, at + 24, e.point.cosLat);
        put(out, at + 32, e.point.sinLat);
        put(out, at + 40, e.point.x);
        put(out, at + 44, e.point.y);
        out[at + 48] = e.point.visible ? 1 : 0;
        for (int w = 0; w < 3; ++w) put(out, at + 52 + 4 * w, e.point.payload[w]);
    }
    return out;
}

bool decodeRangeTable(std::string_view in, RangeTable& table) {
    // The size must match exactly, unlike in decodePositionRecord(): a table cut short or with
    // extra bytes is refused before any entry is read.
    if (in.size() != kRangeEntries * kRangeRecordBytes) return false;
    RangeTable decoded;
    for (int i = 0; i < kRangeEntries; ++i) {
        const std::string_view r = in.substr(static_cast<std::size_t>(i) * kRangeRecordBytes);
        RangeEntry& e = decoded[i];
        e.range = get<double>(r, 0);
        e.point.longitude = get<double>(r, 8);
        e.point.latitude = get<double>(r, 16);
        e.point.cosLat = get<double>(r, 24);
        e.point.sinLat = get<double>(r, 32);
        e.point.x = get<int32_t>(r, 40);
        e.point.y = get<int32_t>(r, 44);
        e.point.visible = r[48] != 0;
        // The altitude is the one payload word that means something here; the other two are
        // kept as they stand.
        for (int w = 0; w < 3; ++w) e.point.payload[w] = get<int32_t>(r, 52 + 4 * w);
        const double pi = std::numbers::pi;
        if (!within(e.range, 0, 1e6) || !within(e.point.longitude, -2 * pi, 2 * pi) ||
            !within(e.point.latitude, -pi / 2, pi / 2) || !within(e.point.cosLat, -1, 1) ||
            !within(e.point.sinLat, -1, 1))
            return false;
    }
    // Reached only when all entries passed, so a bad value in the last entry leaves the caller's
    // table as it was.
    std::copy(std::begin(decoded), std::end(decoded), std::begin(table));
    return true;
}

// --- Saving and restoring --------------------------------------------------------------------

PositionFiles::PositionFiles(Station& station) : station_(station) {}

// Switching one choice on switches the other off, but switching one off leaves the other alone.
// Both can therefore be off, and applyStartPosition() then takes the default position.
void PositionFiles::checkStartPosition(bool last, bool on) {
    (last ? startAtLast : startAtDefault) = on;
    if (on) (last ? startAtDefault : startAtLast) = false;
}

std::string PositionFiles::pathOf(Kind kind) const {
    return station_.programFolder + (kind == Last ? "save/lastpos.pos" : "save/default.pos");
}

void PositionFiles::report(std::string_view boxText, std::string_view memoText,
                           const std::string& path) {
    station_.outlets.messageBox->warning(std::string(boxText) + path);
    station_.memo1.add(std::string(memoText) + path);
}

PositionRecord PositionFiles::recordOf(bool srtm) const {
    const MapView& view = station_.view;
    const BackgroundAnchor& anchor = srtm ? view.srtmAnchor : view.tileAnchor;
    const QImage& picture = srtm ? station_.backgrounds.srtm : station_.backgrounds.tile;
    PositionRecord r;
    // The anchor counts only together with a picture and a scale other than 0. Otherwise the
    // record falls back to the current view's centre and scale, so that loading it still puts the
    // map in the right place.
    r.valid = anchor.zoomScale != 0 && anchor.valid && !picture.isNull();
    r.latitude = r.valid ? anchor.centerLat : view.CenterLat;
    r.longitude = r.valid ? anchor.centerLon : view.CenterLon;
    r.zoomScale = r.valid ? anchor.zoomScale : view.ZoomScale;
    // Zoom level and window place come from the current state whichever anchor is used, so both
    // records of a file carry the same ones; load() applies those of the first.
    r.zoomLevel = view.ZoomLevel();
    r.x = anchor.x;
    r.y = anchor.y;
    const WindowPlace& main = station_.windows.main;
    r.width = main.width;
    r.height = main.height;
    r.top = main.top;
    r.left = main.left;
    return r;
}

bool PositionFiles::saveposition(Kind kind) {
    return save(pathOf(kind));
}

bool PositionFiles::savePositionAs(const std::string& posPath) {
    return save(posPath);
}

// A failure of the .pos file or a range table ends the save with a warning box and false, and the
// files after it are not written. A picture that fails only adds a memo line and the save goes on.
bool PositionFiles::save(const std::string& posPath) {
    const std::string base = baseOf(posPath);
    const auto failed = [&](const std::string& path) {
        report("can not create ", "###save error: ", path);
        return false;
    };
    if (!replaceFileAtomically(
            posPath, encodePositionRecord(recordOf(false)) + encodePositionRecord(recordOf(true))))
        return failed(posPath);

    const int w = station_.view.surfaceWidth, h = station_.view.surfaceHeight;
    // Pictures never made give the same empty picture: it is encoded once.
    std::string blankBytes;
    for (const auto& [picture, suffix] : {std::pair{&station_.backgrounds.tile, ".jpg"},
                                          {&station_.backgrounds.srtm, "_srtm.jpg"}}) {
        const bool blank = picture->isNull();
        // Encoded when first needed: with both pictures missing, the second round finds blankBytes
        // filled and reuses it; with both present, it is never made.
        if (blank && blankBytes.empty()) blankBytes = jpegBytes(*picture, w, h);
        const std::string bytes = blank ? blankBytes : jpegBytes(*picture, w, h);
        if (bytes.empty() || !replaceFileAtomically(base + suffix, bytes))
            station_.memo1.add("###save error: " + base + suffix);
    }

    if (!replaceFileAtomically(base + ".rri", encodeRangeTable(station_.tracks.range.maximum)))
        return failed(base + ".rri");
    if (!replaceFileAtomically(base + ".rrj", encodeRangeTable(station_.tracks.range.minimum)))
        return failed(base + ".rrj");
    return true;
}

bool PositionFiles::loadposition(Kind kind) {
    // A missing default position is no error and stays silent; a default file that exists but is
    // damaged is still reported.
    return load(pathOf(kind), kind != Default);
}

bool PositionFiles::loadPositionFrom(const std::string& posPath) {
    return load(posPath, true);
}

void PositionFiles::applyStartPosition() {
    loadposition(startAtLast ? Last : Default);
}

bool PositionFiles::load(const std::string& posPath, bool reportMissing) {
    const std::optional<std::string> pos = readWholeFile(posPath);
    if (!pos) {
        if (reportMissing) report("can not open ", "###load error: ", posPath);
        return false;
    }
    // Everything is read and checked before anything changes: a damaged set is refused whole.
    PositionRecord tile, srtm;
    // A file of one record is accepted as well and has no srtm part. The remainder test below
    // catches a cut file: kBytes + 1 bytes give one record with 1 byte left over, and the file is
    // refused.
    const std::size_t records = pos->size() / PositionRecord::kBytes;
    const bool sound =
        records >= 1 && pos->size() % PositionRecord::kBytes == 0 &&
        decodePositionRecord(*pos, tile) &&
        (records < 2 ||
         decodePositionRecord(std::string_view(*pos).substr(PositionRecord::kBytes), srtm));
    if (!sound) {
        report("can not open ", "###load error: ", posPath);
        return false;
    }
    const std::string base = baseOf(posPath);
    const auto picture = [&](const char* suffix) {
        QImage image;
        const std::string path = base + suffix;
        // The file is opened first only to see whether it exists: a missing picture is silent, one
        // that is there but does not decode gets a memo line. Both give a null image, which
        // newPicture() turns into a white one.
        if (std::ifstream(path, std::ios::binary) &&
            !image.load(QString::fromStdString(path), "JPG"))
            station_.memo1.add("###load error: " + path);
        return image;
    };
    const QImage tilePicture = picture(".jpg");
    const QImage srtmPicture = records >= 2 ? picture("_srtm.jpg") : QImage();

    MapView& view = station_.view;
    const auto newPicture = [&view](const QImage& loaded) {
        if (!loaded.isNull()) return loaded;
        QImage empty(view.surfaceWidth, view.surfaceHeight, QImage::Format_RGB32);
        empty.fill(Qt::white);
        return empty;
    };
    const auto anchorOf = [](const PositionRecord& r) {
        return BackgroundAnchor{r.latitude, r.longitude, r.zoomScale, r.x, r.y, r.valid};
    };

    view.tileAnchor = anchorOf(tile);
    station_.backgrounds.tile = newPicture(tilePicture);
    station_.windows.main = WindowPlace{tile.top, tile.left, tile.width, tile.height};
    view.setCenter(tile.latitude, tile.longitude);
    view.NewReceiverPosition(tile.latitude, tile.longitude);
    view.setZoomLevel(tile.zoomLevel);
    // With a single record the srtm anchor and picture stay as they were before the load.
    if (records >= 2) {
        view.srtmAnchor = anchorOf(srtm);
        station_.backgrounds.srtm = newPicture(srtmPicture);
    }
    // Comes after the anchors, pictures, centre and zoom level are set, so the map is drawn from
    // the loaded values and not from a mix of old and new.
    view.repaintPPI(true, true);

    // The range tables: the minimum table only with the maximum one, each whole or not at all.
    const std::optional<std::string> rri = readWholeFile(base + ".rri");
    // The position is already in effect here, so a missing or damaged range table no longer makes
    // the result false. Without a maximum table the current ranges stay.
    if (!rri) return true;
    RangeStats& range = station_.tracks.range;
    if (!decodeRangeTable(*rri, range.maximum)) {
        station_.memo1.add("###load error: " + base + ".rri");
        return true;
    }
    const std::optional<std::string> rrj = readWholeFile(base + ".rrj");
    // A damaged minimum table leaves the old minimum in place beside the maximum just loaded; a
    // missing one does the same without a memo line.
    if (rrj && !decodeRangeTable(*rrj, range.minimum))
        station_.memo1.add("###load error: " + base + ".rrj");
    return true;
}

}  // namespace aerotrace
