/*
 * Reads GPX files with a small forward-only scanner and appends their waypoints, route points and
 * track points to the station's point list. readChar feeds readTag, which finds the next element
 * name, and readElementText, which collects the rest of that tag with its attributes; pointOf
 * turns those into a position. LoadGpxFile drives them and puts empty points between separate
 * pieces. All share the buffer position and atEnd_, so each read has to be followed by a look at
 * atEnd_ before its result is used.
 */
#include "map/Gpx.h"

#include <filesystem>
#include <numbers>

#include "map/MapFiles.h"
#include "map/Projection.h"
#include "map/TextFields.h"
#include "station/Station.h"

namespace aerotrace {

TGpx::TGpx(Station& station) : station_(station), points_(station.maps.GpxPoints) {}

// Carriage returns and tabs are dropped, while line feeds come through. The blank returned at the
// end is no real character; only atEnd_ tells the two apart.
int TGpx::readChar() {
    for (;;) {
        if (atEnd_) return ' ';
        if (pos_ == end_) {
            end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
            pos_ = 0;
            if (end_ == 0) {
                atEnd_ = true;
                return ' ';
            }
        }
        const int c = buffer_[pos_++];
        if (c == '\r' || c == '\t') continue;
        // The file's last character reads as a blank, as the end is seen right after it.
        if (pos_ == end_) {
            // c is already copied out, so this refill may overwrite the buffer.
            end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
            pos_ = 0;
            if (end_ == 0) {
                atEnd_ = true;
                return ' ';
            }
        }
        return c;
    }
}

// The character that ends the name is consumed. For "<wpt lat=" the result is "wpt" with
// tagClosed_ false, and reading goes on at "lat="; for "<trkseg>" tagClosed_ becomes true. The
// view refers to tag_ and changes with the next call.
std::string_view TGpx::readTag() {
    tag_.clear();
    tagClosed_ = false;
    while (!atEnd_ && readChar() != '<') {
    }
    if (atEnd_) return {};
    for (;;) {
        const int c = readChar();
        if (atEnd_) break;
        const bool nameChar =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '?';
        if (!nameChar) {
            tagClosed_ = c == '>';
            break;
        }
        // A longer name is cut, but its characters are still read, so the scan stays in step with
        // the file.
        if (tag_.size() < kMaxTagName) tag_ += char(c);
    }
    return tag_;
}

std::string_view TGpx::readElementText() {
    text_.clear();
    // A tag that ended with its ">" has no text left: the next ">" is another element's.
    if (tagClosed_) return text_;
    while (!atEnd_) {
        const int c = readChar();
        if (atEnd_) break;
        // As with names, text beyond the limit is dropped while reading continues to the ">".
        if (text_.size() < kMaxElementText) text_ += char(c);
        if (c == '>') break;
    }
    return text_;
}

// Writing to the spare slot does not change size(), so the reported count stops at kGpxMaxCount.
void TGpx::append(const MapPoint& p) {
    // Once the list is full, further entries overwrite the spare last slot.
    if (points_.size() < MapLists::kGpxMaxCount)
        points_.push(p);
    else
        points_[MapLists::kGpxMaxCount] = p;
}

// The attributes may stand in either order. Unusable text gives an empty point, the same record
// LoadGpxFile uses as a separator. For lat="45" lon="90" the result is pi/4 and pi/2 radians.
MapPoint TGpx::pointOf(std::string_view text) {
    const std::size_t latAt = text.find("lat="), lonAt = text.find("lon=");
    if (latAt == text.npos || lonAt == text.npos) return MapPoint{};
    double degrees[2] = {0, 0};
    const std::size_t at[2] = {latAt, lonAt};
    for (int i = 0; i < 2; ++i) {
        const std::size_t open = text.find('"', at[i]);
        if (open == text.npos) continue;
        const std::size_t close = text.find('"', open + 1);
        if (close == text.npos) continue;  // a value without its quotes stays 0
        if (!realField(text.substr(open + 1, close - open - 1), degrees[i])) return MapPoint{};
    }
    // Longitude may reach 360 either way, so values counted from 0 to 360 pass as well as -180 to
    // 180.
    if (degrees[0] < -90 || degrees[0] > 90 || degrees[1] < -360 || degrees[1] > 360)
        return MapPoint{};  // off the globe
    MapPoint p;
    p.latitude = degrees[0] * std::numbers::pi / 180;
    p.longitude = degrees[1] * std::numbers::pi / 180;
    sincos(p);
    return p;
}

void TGpx::LoadGpxFile(const std::string& path) {
    std::error_code ec;
    // A missing file is passed over silently; only one that exists but cannot be opened brings the
    // warning.
    if (!std::filesystem::exists(path, ec)) return;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        station_.outlets.messageBox->warning("Datei " + path + " nicht auffindbar");
        station_.memo1.add("###load error: " + path);
        return;
    }
    // One object reads several files in turn, so the reader state left by the previous file has to
    // be reset.
    atEnd_ = false;
    pos_ = end_ = 0;
    station_.memo1.add("load file " + std::filesystem::path(path).filename().string());

    std::string_view name;
    // Skips the XML header and whatever else precedes the gpx element. Without such an element
    // this runs to the end and no points are added.
    do name = readTag();
    while (name != "gpx" && !atEnd_);
    if (name == "gpx") {
        readElementText();
        while (!atEnd_) {
            name = readTag();
            if (atEnd_) break;
            if (name == "wpt") {
                append(pointOf(readElementText()));
                // Each waypoint stands alone, so it gets its own separator.
                append(MapPoint{});
            } else if (name == "rte") {
                while (!atEnd_ && (name = readTag()) != "/rte")
                    if (name == "rtept") append(pointOf(readElementText()));
                if (!atEnd_) append(MapPoint{});
            } else if (name == "trk") {
                while (!atEnd_ && (name = readTag()) != "/trk") {
                    if (name == "trkpt")
                        append(pointOf(readElementText()));
                    else if (name == "/trkseg")
                        append(MapPoint{});
                }
                // A finished track adds this separator to the one after its last segment, so two
                // empty points can follow each other.
                if (!atEnd_) append(MapPoint{});
            }
        }
    }
    std::fclose(file_);
    file_ = nullptr;
    // The count covers the whole list, including separators and points from files loaded before.
    station_.memo1.add(std::to_string(points_.size()) + " GPX-points loaded");
}

void TGpx::LoadGpx() {
    // The folder name is joined without a slash, so programFolder has to end with one. The list is
    // not emptied first; points are added to those already there.
    for (const std::string& file : MapFiles::matchingFiles(station_.programFolder + "gpx", "gpx"))
        LoadGpxFile(file);
}

}  // namespace aerotrace
