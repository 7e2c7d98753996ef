/*
 * Follows the one aircraft whose address is set here: a frame accepted for a slot holding that
 * address refreshes ten lines of state and, while a log is open, adds a line to its file.
 * FilterFrame is the entry for frames, and it must run while the ring's read index still stands on
 * the frame just decoded, because the log line takes its raw bytes and time from there. The open
 * file handle is itself the logging switch, so opening, closing and failing all act through it.
 * The time of the last update feeds both the state block and the age bar.
 */
#include "tracking/AircraftFilter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "decode/TextAppend.h"
#include "intake/FrameRing.h"
#include "map/CoordinateText.h"
#include "map/MapView.h"
#include "station/Clock.h"
#include "station/Outlets.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

// The captions of the state block, each 17 characters wide.
constexpr const char* kCaptions[AircraftFilter::kStateLines] = {
    "Time             ", "Track            ", "ICAO24           ", "Latitude         ",
    "Longitude        ", "Altitude         ", "Speed            ", "Heading          ",
    "Variometer       ", "Ident            "};

std::string twoDigits(int v) {
    // Room for any int: "-2147483648" has 11 characters, and the end mark makes 12.
    char text[12];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

// "hh:nn:ss:zzz"
std::string stateTime(DayTime t) {
    const CivilTime c = civilTime(t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", c.hour, c.minute, c.second,
                  c.millisecond);
    return text;
}

// The log's date and time forms: "yyyy_mm_dd" and "hh_nn_ss".
std::string logDate(DayTime t) {
    const CivilTime c = civilTime(t);
    return std::to_string(c.year) + "_" + twoDigits(c.month) + "_" + twoDigits(c.day);
}
std::string logTime(DayTime t) {
    const CivilTime c = civilTime(t);
    return twoDigits(c.hour) + "_" + twoDigits(c.minute) + "_" + twoDigits(c.second);
}

std::string hexAddress(uint32_t address) {
    std::string text;
    // Padded with zeros to 6 digits, so 0x4B1 gives "0004B1"; this text also begins the log's file
    // name.
    AppendHexMin(text, address, 6);
    return text;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

AircraftFilter::AircraftFilter(const AircraftFilterParts& parts) : parts_(parts) {
    line_.reserve(128);
}

AircraftFilter::~AircraftFilter() {
    if (log_) std::fclose(log_);
}

bool AircraftFilter::SetFilterAddress(uint32_t address) {
    if (address == filterAddress_) return false;
    // Only the count is reset: the old strings stay in the array, so a reader must go by the
    // count. The new version number makes the window redraw.
    stateCount_ = 0;
    ++stateVersion_;
    filterAddress_ = address;
    lastUpdate_ = parts_.clock.now();
    return true;
}

bool AircraftFilter::Edit1Change(std::string_view text) {
    // The age bar starts again even when the text is then refused.
    lastUpdate_ = parts_.clock.now();
    // A 32-bit number of 1 to 8 hexadecimal digits.
    if (text.empty() || text.size() > 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (!isHexDigit(c)) return false;
        // Each digit moves the earlier ones up four bits: "41" gives 4, then 4 * 16 + 1 = 65. With
        // at most 8 digits no bit is lost.
        value = value << 4 | uint32_t(asc2int(c));
    }
    // Set only after the whole text has passed, so refused text leaves the old address in force.
    filterAddress_ = value;
    return true;
}

std::string AircraftFilter::addressText() const {
    return hexAddress(filterAddress_);
}

void AircraftFilter::touch() {
    lastUpdate_ = parts_.clock.now();
}

int AircraftFilter::barPosition() const {
    // The difference is in days and is rounded to the nearest second: 2.6 seconds show as 3. It
    // stays a double until it has been compared with the maximum, so a very long gap can't
    // overflow the int.
    const double seconds = std::nearbyint((parts_.clock.now() - lastUpdate_) * kSecondsPerDay);
    if (!(seconds > 0)) return 0;  // also a clock set back
    return seconds >= kBarMaximum ? kBarMaximum : int(seconds);
}

void AircraftFilter::FilterFrame(int slot, std::string_view text) {
    if (!parts_.planes.validSlot(slot) || parts_.planes[slot].address != filterAddress_) return;
    // Set before the state block is written, whose first line shows this time.
    lastUpdate_ = parts_.clock.now();
    writeStateBlock(slot);
    if (log_) writeLogLine(text);
}

void AircraftFilter::writeStateBlock(int slot) {
    const PlaneRecord& p = parts_.planes[slot];
    // Unknown values are shown as they are stored: 0, and the heading marker as -213.
    const std::string values[kStateLines] = {
        stateTime(lastUpdate_),
        std::to_string(slot),
        hexAddress(p.address),
        parts_.view.koordtostr_Grad(p.latitude),
        parts_.view.koordtostr_Grad(p.longitude),
        std::to_string(p.altitude) + " ft",
        std::to_string(int64_t(std::isfinite(p.speed) ? std::nearbyint(p.speed) : 0)) + " ktn",
        rad2instr(p.heading, false) + kDegreeSign,
        std::to_string(p.verticalRate) + " ft/min",
        std::string(p.ident.view()),
    };
    // Captions and values are paired by index, so both lists must keep the same order.
    for (int i = 0; i < kStateLines; ++i) state_[std::size_t(i)] = kCaptions[i] + values[i];
    stateCount_ = kStateLines;
    ++stateVersion_;
}

void AircraftFilter::writeLogLine(std::string_view text) {
    // "*" + 14 bytes in hex + "; ,hh:nn:ss (zzz),DFnn:," + text; the whole 14 bytes also for a
    // short frame, whose last 7 are 0.
    const RawFrame& frame = parts_.ring.frames[std::size_t(parts_.ring.ringRead)];
    line_.clear();
    line_ += '*';
    AppendHexBytes(line_, frame.data, 14);
    line_ += "; ,";
    appendTimeMsParen(line_, frame.time);
    line_ += ",DF";
    // The format number is the top five bits of the first byte: 0x8D is 141, and 141 >> 3 = 17. A
    // one-digit number gets a space after its colon, which keeps the text that follows in the same
    // column.
    const int df = frame.data[0] >> 3;
    line_ += std::to_string(df);
    line_ += df < 10 ? ": ," : ":,";
    line_ += text;
    line_ += "\r\n";
    // Cleared so that an older error is not reported as the reason for this one; if it is still 0
    // after a failure, the message gives a general reason.
    errno = 0;
    if (std::fwrite(line_.data(), 1, line_.size(), log_) != line_.size()) {
        logFailed("can not write log file ", errno);
        return;
    }
    if (!text.empty()) addLogListLine(text);
}

void AircraftFilter::FilterLogButtonClick() {
    if (log_)
        closeLog();
    else
        openLog();
}

const char* AircraftFilter::logButtonCaption() const {
    return log_ ? "stop log to file" : "start log to file";
}

void AircraftFilter::openLog() {
    // Read once, so the date and the time in the name belong together even at midnight.
    const DayTime now = parts_.clock.now();
    const std::string today = logDate(now);
    const std::string name = addressText() + "_" + today + "_" + logTime(now) + ".txt";
    const std::string folder = parts_.programFolder + "log/";
    // Kept before the file is opened, as the failure message names this path.
    logPath_ = folder + name;
    addLogListLine("open logfile " + name);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    errno = 0;
    // Binary mode keeps the line ends as written; an existing file of the same name is emptied.
    log_ = std::fopen(logPath_.c_str(), "wb");
    if (!log_) {
        logFailed("can not create log file ", errno);
        return;
    }
    const std::string header = "Aerotrace-LogFile  for  " + addressText() + "  " + today;
    errno = 0;
    if (std::fputs(header.c_str(), log_) < 0 || std::fputs("\r\n", log_) < 0) {
        logFailed("can not write log file ", errno);
        return;
    }
    addLogListLine(header);
}

void AircraftFilter::closeLog() {
    errno = 0;
    const bool flushed = std::fflush(log_) == 0;
    // Saved at once, as closing the file can change errno. When both steps fail, the flush error
    // is the one reported.
    const int flushError = errno;
    const bool closed = std::fclose(log_) == 0;
    const int closeError = errno;
    // Cleared before any failure is reported, because logFailed would otherwise close the same
    // file a second time.
    log_ = nullptr;
    // The last buffered lines reach the file only now: a full disk shows here.
    if (!flushed || !closed) {
        logFailed("can not write log file ", flushed ? closeError : flushError);
        return;
    }
    addLogListLine("logfile closed");
}

void AircraftFilter::logFailed(const std::string& what, int errorNumber) {
    if (log_) {
        std::fclose(log_);  // the file keeps what reached it
        log_ = nullptr;
    }
    const std::string reason = errorNumber ? std::strerror(errorNumber) : "input/output error";
    const std::string text = "I/O error: " + what + logPath_ + " - " + reason;
    addLogListLine("### " + text);
    parts_.outlets.messageBox->warning(text);
}

void AircraftFilter::addLogListLine(std::string_view line) {
    // The list keeps what it shows: a long log starts it afresh, as the main lists do.
    if (memoFL.count() >= MessageList::kClearLimit) memoFL.clear();
    memoFL.add(line);
}

}  // namespace aerotrace
