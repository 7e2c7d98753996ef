#pragma once
// The GPX overlay's reader: waypoints, routes and tracks of every GPX file in the folder
// "gpx" into one point list. A small scanner for the few elements that matter (gpx, wpt,
// rte/rtept, trk/trkseg/trkpt and their lat/lon attributes), not a general XML parser.
#include <cstdio>
#include <string>
#include <string_view>

#include "station/MapPoint.h"

namespace aerotrace {

class Station;
class PointList;

class TGpx {
  public:
    explicit TGpx(Station& station);

    // Every file of programFolder + "gpx/" whose name ends in "gpx", by name, into GpxPoints
    // one after the other.
    void LoadGpx();
    // One file; a file that does not exist is passed over silently.
    void LoadGpxFile(const std::string& path);

    // The point of an element's attribute text: lat="..." and lon="..." in degrees; a break
    // marker when either is missing or does not convert.
    static MapPoint pointOf(std::string_view elementText);

  private:
    // An element text longer than this is kept only this far: no GPX point needs more.
    static constexpr std::size_t kMaxElementText = 4096;
    static constexpr std::size_t kMaxTagName = 64;

    int readChar();  // the next character but CR and tab; a blank at the end of the file
    std::string_view readTag();
    std::string_view readElementText();
    void append(const MapPoint& p);

    Station& station_;
    PointList& points_;
    std::FILE* file_ = nullptr;
    bool atEnd_ = false;
    bool tagClosed_ = false;  // the last tag name ended at its ">"
    unsigned char buffer_[65536];
    std::size_t pos_ = 0, end_ = 0;
    std::string tag_;
    std::string text_;
};

}  // namespace aerotrace
