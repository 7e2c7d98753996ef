#pragma once
// The two aircraft grids as views of the aircraft table: the main window's list (12 columns)
// and the big table (20 columns). A refresh takes a copy of the few values each row shows,
// orders the rows by the shared sort column and direction and writes each slot's tableRow;
// the cell texts are made only when the view asks for a visible cell.
#include <QAbstractTableModel>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "station/DayTime.h"
#include "station/FixedText.h"

namespace aerotrace {

class Station;

enum class GridKind { List, BigTable };

// One column of a grid: header, width (0 = the grid's default), and what orders the rows.
enum class SortKey {
    None,
    Slot,
    Address,
    Country,
    Ident,
    Altitude,
    Latitude,
    Longitude,
    Speed,
    Heading,
    VerticalRate,
    Type,
    SubType,
    LastSeen,
    Squawk,
    Distance
};
enum class CellKind {
    Slot,
    Address,
    Registration,
    Ident,
    Country,
    Altitude,
    LatitudeFixed,
    LongitudeFixed,
    LatitudeText,
    LongitudeText,
    Speed,
    Heading,
    VerticalRate,
    Type,
    SubType,
    Silence,
    Squawk,
    Distance,
    Direction,
    DetectedAt,
    Interrogator,
    CprQuality
};
struct GridColumn {
    const char* header;
    int width;
    CellKind cell;
    SortKey key;
};
std::span<const GridColumn> gridColumns(GridKind grid);
inline constexpr int kDefaultColumnWidth = 48;

// What a row shows of one slot, copied when the grid is refreshed.
struct AircraftRow {
    int32_t slot = 0;
    uint32_t address = 0;
    bool airborne = true;
    bool stale = false;
    bool known = false;  // the aircraft database knows the address
    int32_t altitude = 0;
    int32_t verticalRate = 0;
    int32_t silence = 0;  // seconds
    int32_t interrogator = -1;
    int32_t positionQuality = 0;
    uint16_t squawk = 0;
    double latitude = 0, longitude = 0, speed = 0, heading = 0, distance = 0, bearing = 0;
    DayTime lastSeen = 0, firstSeen = 0;
    std::string_view country;
    FixedText<8> ident;
    FixedText<4> squawkText;
    FixedText<16> registration;
    FixedText<16> type;
    FixedText<32> subType;
};

class AircraftTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    AircraftTableModel(Station& station, GridKind grid, QObject* parent = nullptr);

    GridKind grid() const { return grid_; }

    // A refresh: begin, one add per used slot from maxSlot down to 0, end.
    void beginRefresh();
    void add(int slot);
    void endRefresh();
    // The whole refresh over the slots in use; for the big table, which ages nothing.
    void refreshAll();
    // The same, right after the list's refresh in the same duty: the list's copies serve,
    // with what its ageing changed (stale, dropped) read back from the table.
    void refreshFrom(const AircraftTableModel& list);

    // The slot shown in a row (0-based, the header not counted), or -1.
    int slotAt(int row) const;
    // The text of a cell as the grid shows it.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void order();
    void sortLongTexts(int n);

    Station& station_;
    GridKind grid_;
    std::span<const GridColumn> columns_;
    std::vector<AircraftRow> rows_;  // in slot order of the refresh, highest slot first
    int filled_ = 0;
    std::vector<int32_t> shown_;  // row -> index into rows_
    // Sort keys as unsigned numbers in the order of the values, each with its row.
    struct Keyed {
        uint64_t key;
        int32_t row;
    };
    std::vector<Keyed> keys_, spare_;
    std::vector<std::string_view> texts_;  // the full texts of a text key, by row
    int shownCount_ = 0;
};

}  // namespace aerotrace
