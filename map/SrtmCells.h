#pragma once
// The arithmetic of the SRTM relief pictures: one picture per whole degree cell, the cell's
// file name and server path, its place in the land table, the cells that cover a view and the
// resolution of the mosaic they are assembled into. A cell address is made only of the
// configured server and numbers.
#include <array>
#include <cstdint>
#include <string>

namespace aerotrace {

// The cell of latitude B and longitude L covers B..B+1 and L..L+1 degrees.
// "N50E006.jpg": hemisphere letters ("N" and "E" for 0), two- and three-digit degrees.
std::string srtmCellFile(int latitude, int longitude);
// "tiles/N/E/N50E006.jpg", below the server's base address.
std::string srtmCellPath(int latitude, int longitude);

// Longitude brought into -180..179.
int srtmCellLongitude(int longitude);

// One byte per degree cell, non-zero where the cell may have land and so a picture on the
// server: longitudes -180..179, latitudes -60..60.
class SrtmLandTable {
  public:
    static constexpr int kLatitudes = 121;
    static constexpr int kLongitudes = 360;
    static constexpr std::size_t kBytes = std::size_t(kLatitudes) * kLongitudes;  // 43,560

    SrtmLandTable() { cells_.fill(1); }
    // The file's bytes; false (and the table unchanged) unless they are exactly one table.
    bool read(const std::string& bytes);
    std::string bytes() const { return std::string(cells_.begin(), cells_.end()); }

    // Cells outside the table count as land.
    bool land(int latitude, int longitude) const;
    void markSea(int latitude, int longitude);

  private:
    static bool inTable(int latitude, int longitude);
    static std::size_t index(int latitude, int longitude) {
        return std::size_t(longitude + 180) * kLatitudes + std::size_t(latitude + 60);
    }
    std::array<char, kBytes> cells_;
};

// The whole-degree cell range around a view's geographic extent (degrees).
struct SrtmCellRange {
    int west = 0, east = 0, south = 0, north = 0;
    int longitudeSpan() const { return east - west; }
    int latitudeSpan() const { return north - south; }
    // Larger views would need a mosaic beyond a few thousand pixels a side.
    bool tooLarge() const { return longitudeSpan() > 40 || latitudeSpan() > 20; }
};
SrtmCellRange srtmCellRange(double minLongitude, double maxLongitude, double minLatitude,
                            double maxLatitude);

// Mosaic pixels per degree for a span of whole degrees.
int srtmHorizontalResolution(int longitudeSpan);
int srtmVerticalResolution(int latitudeSpan);

}  // namespace aerotrace
