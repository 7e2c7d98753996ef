#pragma once
// The airport position index: which cells of the globe, folded to 90 x 90 degrees, lie near
// an airport. Surface positions are ambiguous by multiples of 90 degrees; the index tells
// which of the eight candidates sharing a position modulo 90 degrees lies at an airport.
#include <cstdint>
#include <memory>

namespace aerotrace {

class TPortMap {
  public:
    // Rows (longitude) and columns (latitude) run from -1 to 2700, so every cell of the
    // folded grid has four neighbours.
    static constexpr int kCells = 2702;
    static constexpr int kFold = 2700;  // cells per 90 degrees
    static constexpr uint8_t kEmpty = 255;

    TPortMap();

    // Every cell empty (255); 30 cells per degree.
    void Clear();
    // The cell of (lon, lat) in degrees; remembers its row, column and the mask whose one
    // cleared bit stands for the position's longitude quarter and hemisphere:
    // bits 0-3 north, longitudes 0-90, 90-180, 180-270, 270-360 east; bits 4-7 south.
    uint8_t Locate(double longitude, double latitude);
    // The cell of (lon, lat) ANDed with its four neighbours: a cleared bit marks an airport
    // within about 2 arc-minutes of one of the eight positions sharing these coordinates
    // modulo 90 degrees.
    uint8_t Lookup(double longitude, double latitude);
    // Enters an airport. False when the cells near it already hold an airport of another
    // quarter or hemisphere, so surface positions there stay ambiguous.
    bool Mark(double longitude, double latitude);

    uint8_t cell(int row, int column) const { return grid_[offset(row, column)]; }
    int lastRow() const { return x_; }
    int lastColumn() const { return y_; }
    uint8_t lastMask() const { return m_; }

    double cellsPerDegree = 30.0;  // one cell is 2 arc-minutes

  private:
    static std::size_t offset(int row, int column) {
        return std::size_t(row + 1) * kCells + std::size_t(column + 1);
    }

    std::unique_ptr<uint8_t[]> grid_;  // kCells * kCells bytes, one block
    int x_ = 0, y_ = 0;
    uint8_t m_ = 0xFE;
};

}  // namespace aerotrace
