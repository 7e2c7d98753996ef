#pragma once
// Position files: a whole map situation saved to disk and restored — the view centre and
// zoom, the main window's rectangle, both background pictures with the views they were made
// for, and the receiver's maximum- and minimum-range tables. One set is five files sharing a
// base name: base.pos (the records below), base.jpg and base_srtm.jpg (the pictures),
// base.rri and base.rrj (the two range tables).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tracking/Tracks.h"

namespace aerotrace {

class Station;

// One view record of a .pos file: 64 bytes, little-endian.
//   0 picture reference (run-time only, written 0)   4 reserved
//   8 centre latitude, radians (double)              16 centre longitude, radians (double)
//  24 zoom scale the picture was made for (double)   32 zoom position 16..110
//  36 picture offset x, pixels                        40 picture offset y, pixels
//  44 picture valid (1 byte)                          45 reserved (3 bytes)
//  48 window width   52 window height   56 window top   60 window left
struct PositionRecord {
    static constexpr std::size_t kBytes = 64;
    double latitude = 0;
    double longitude = 0;
    double zoomScale = 0;
    int32_t zoomLevel = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool valid = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t top = 0;
    int32_t left = 0;
};

// One range record: 64 bytes, little-endian. 0 the range (double), then the place it was seen
// as a map point: 8 longitude, 16 latitude, 24 cosine and 32 sine of the latitude (doubles),
// 40 x and 44 y (32-bit), 48 visible (1 byte), 49 reserved (3 bytes), 52, 56, 60 the three
// payload words (the altitude in feet first).
inline constexpr std::size_t kRangeRecordBytes = 64;
using RangeTable = RangeEntry[kRangeEntries];

std::string encodePositionRecord(const PositionRecord& record);
// False for a record that cannot be one the program wrote: numbers that are not finite or out
// of their ranges, a valid byte other than 0 or 1.
bool decodePositionRecord(std::string_view bytes, PositionRecord& record);
std::string encodeRangeTable(const RangeTable& table);
// False unless the bytes are exactly 288 records of finite numbers.
bool decodeRangeTable(std::string_view bytes, RangeTable& table);

class PositionFiles {
  public:
    enum Kind : int { Default = 0, Last = 1, Chosen = 9 };

    explicit PositionFiles(Station& station);

    // The "position on startup" radio items `defaultposition1` "default" and `lastposition1`
    // "last": checking one unchecks the other.
    bool startAtDefault = true;
    bool startAtLast = false;
    void checkStartPosition(bool last, bool on);

    // "save\default.pos" and "save\lastpos.pos" below the program folder.
    std::string pathOf(Kind kind) const;

    // Kind 0 or 1: the named set; false when a file of the set could not be written (the
    // warning box and the Memo1 line then say which).
    bool saveposition(Kind kind);
    // A file chosen in the save dialog.
    bool savePositionAs(const std::string& posPath);
    // Kind 0 or 1. A missing default set does nothing at all; a missing last set, or a
    // damaged file of any set, is reported and leaves everything as it was.
    bool loadposition(Kind kind);
    bool loadPositionFrom(const std::string& posPath);
    // The start position: the last set when "last" is checked, else the default one.
    void applyStartPosition();

  private:
    bool save(const std::string& posPath);
    bool load(const std::string& posPath, bool reportMissing);
    PositionRecord recordOf(bool srtm) const;
    void report(std::string_view boxText, std::string_view memoText, const std::string& path);

    Station& station_;
};

}  // namespace aerotrace
