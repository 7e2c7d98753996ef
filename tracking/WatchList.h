#pragma once
// The watch list: up to 16 aircraft the user wants to be told about, each given by its flight
// identification, its address or both. Two checks of the main cycle follow them in the
// aircraft table: the flight check learns the address of a watched flight once it is heard,
// the aircraft check writes arrivals, presence and departures to the day's watch log.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "station/Outlets.h"

namespace aerotrace {

class AircraftDatabase;
class Clock;
class MapView;
class PlaneTable;

struct WatchEntry {
    static constexpr std::size_t kIdentLength = 8;
    std::string ident;     // upper case; the editor pads it with blanks to 8 characters
    uint32_t address = 0;  // 24-bit aircraft address; 0 = none
    bool active = false;   // the aircraft check follows the entry
    bool present = false;  // the aircraft is in the table at `slot`
    int32_t slot = 0;      // while present, else 0
    bool info = false;     // beep when the flight check finds the flight; not saved
};

// What the watch list reads besides its entries.
struct WatchListParts {
    const Clock& clock;
    const PlaneTable& planes;
    const AircraftDatabase& airframes;  // registration and type, the country of an address
    const MapView& view;                // coordinate and heading texts in the chosen formats
    const Outlets& outlets;             // the window's grid and the beep
    const std::string& programFolder;
};

class WatchList : public WatchListOutlet {
  public:
    static constexpr int kEntries = 16;
    static constexpr int kGridColumns = 8;
    static constexpr int kGridRows = kEntries + 1;

    explicit WatchList(const WatchListParts& parts) : parts_(parts) {}

    // Entry n (1..16) is entries[n - 1], as the settings file numbers them.
    std::array<WatchEntry, kEntries> entries{};
    int watchSelected = 0;  // the entry being edited, 1..16; 0 = none

    void clear() {
        entries = {};
        watchSelected = 0;
    }

    void CheckNewPlane(uint32_t address, int slot) override;
    void WatchlistCheckAllflights() override;
    std::string WatchlistCheckAllPlane() override;
    void closeWatchLog() override {}  // each line opens and closes the file itself

    // The text of a cell of `WatchlistStringGrid`: row 0 the header, row n entry n.
    std::string gridCell(int row, int column) const;

    // --- The editor; each acts on the selected entry only, and does nothing without one.
    // The address typed into `EditAA` so far: taken when it is a hexadecimal address, false
    // (and the address kept) when it is not.
    bool EditAAChange(std::string_view text);
    // What `EditAA` shows after entering or leaving it: the address, 6 hexadecimal digits.
    std::optional<std::string> EditAAExit();
    // `EditID` entered or left with `text`: returns what it then shows.
    std::optional<std::string> EditIDExit(std::string_view text);
    // A click on the grid's cell. What the window does next: put `editText` into the named
    // field and focus it.
    enum class Focus { None, Ident, Address };
    struct Click {
        Focus focus = Focus::None;
        std::string editText;
    };
    Click WatchlistStringGridMouseDown(int row, int column);

    // The day's watch log, "log/watchlog-yymmdd.txt".
    std::string logPath() const;

  private:
    WatchEntry& selected() { return entries[watchSelected - 1]; }
    bool hasSelection() const { return watchSelected >= 1 && watchSelected <= kEntries; }
    void redraw() const { parts_.outlets.watchListWindow->updateWatchlistStringGrid(); }
    void writeLogLine(std::string_view kind, int n);

    WatchListParts parts_;
};

// The text of an address as the watch list shows it: 6 upper-case hexadecimal digits.
std::string watchAddressText(uint32_t address);

}  // namespace aerotrace
