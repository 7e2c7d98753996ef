#pragma once
// The filter: follows one aircraft, chosen by its 24-bit address. After every accepted frame of
// that aircraft it keeps the aircraft's state as a block of ten lines, it tells how long ago
// that was, and on request it writes every frame of the aircraft to a log file of its own,
// "log/<address>_<yyyy_mm_dd>_<hh_nn_ss>.txt". The filter window shows it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "station/DayTime.h"
#include "station/MessageList.h"

namespace aerotrace {

class Clock;
class FrameRing;
class MapView;
class PlaneTable;
struct Outlets;

// What the filter reads.
struct AircraftFilterParts {
    const Clock& clock;
    const PlaneTable& planes;
    const FrameRing& ring;   // the frame being decoded is the entry at its read index
    const MapView& view;     // the coordinate texts in the chosen format
    const Outlets& outlets;  // the message box for a log that can not be written
    const std::string& programFolder;
};

class AircraftFilter {
  public:
    static constexpr int kStateLines = 10;
    // The age bar stands full from this many seconds on.
    static constexpr int kBarMaximum = 20;

    explicit AircraftFilter(const AircraftFilterParts& parts);
    ~AircraftFilter();  // an open log is closed with what reached it
    AircraftFilter(const AircraftFilter&) = delete;
    AircraftFilter& operator=(const AircraftFilter&) = delete;

    uint32_t filterAddress() const { return filterAddress_; }
    DayTime lastUpdate() const { return lastUpdate_; }
    bool filterLogging() const { return log_ != nullptr; }

    // A new address empties the state block and is shown in the address field; the same
    // address changes nothing. False when nothing changed.
    bool SetFilterAddress(uint32_t address);
    // The address field's text was edited: a hexadecimal number becomes the address (the state
    // block stays); any other text is refused and the field shows the address again. False
    // when refused.
    bool Edit1Change(std::string_view text);
    // The address as the field shows it: 6 upper-case hexadecimal digits (more when larger).
    std::string addressText() const;
    // The window was opened or closed: the age bar starts again from 0.
    void touch();

    // A frame of slot was accepted; it counts when the slot holds the filter address. text: the
    // frame's decoded line, when one was made; it ends the log line and goes to the log list.
    void FilterFrame(int slot, std::string_view text = {});

    // `MemoF`: the state block, no lines after the address changed and before the next frame.
    const std::array<std::string, kStateLines>& stateLines() const { return state_; }
    int stateLineCount() const { return stateCount_; }
    // Bumped whenever the state block changes, so the window redraws only then.
    uint64_t stateVersion() const { return stateVersion_; }

    // `Timer1Timer`: the position of the age bar, the whole seconds since lastUpdate, 0..20.
    int barPosition() const;

    // `FilterLogButtonClick`: opens a new log file or closes the open one.
    void FilterLogButtonClick();
    // The button's caption for the log's state.
    const char* logButtonCaption() const;
    const std::string& logPath() const { return logPath_; }

    // `MemoFL`: what the log did, and the decoded lines it wrote.
    MessageList memoFL;

  private:
    void writeStateBlock(int slot);
    void writeLogLine(std::string_view text);
    void openLog();
    void closeLog();
    // The log file failed: it is closed, logging is off, and the user is told.
    void logFailed(const std::string& what, int errorNumber);
    void addLogListLine(std::string_view line);

    AircraftFilterParts parts_;
    uint32_t filterAddress_ = 0;
    DayTime lastUpdate_ = 0;
    std::array<std::string, kStateLines> state_;
    int stateCount_ = 0;
    uint64_t stateVersion_ = 0;
    std::FILE* log_ = nullptr;
    std::string logPath_;
    std::string line_;  // the log line being built
};

}  // namespace aerotrace
