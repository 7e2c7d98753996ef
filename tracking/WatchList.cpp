/*
 * Follows the watched aircraft through the plane table and logs what becomes of them. The flight
 * check looks up an entry's identification, stores the address it finds and activates the entry;
 * the aircraft check works from addresses alone, so an entry known only by its flight has to pass
 * the flight check first. CheckNewPlane marks presence between checks. Grid clicks and edit fields
 * change the same entries, and redraw passes changes on to the window outlet, which must be set by
 * then.
 */
#include "tracking/WatchList.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "map/MapView.h"
#include "station/Clock.h"
#include "station/DayTime.h"
#include "station/HexAddress.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

// Three characters each, so that the columns after them line up; writeLogLine also tells a
// departure by this text.
constexpr std::string_view kArrival = ">> ";
constexpr std::string_view kStillPresent = "-- ";
constexpr std::string_view kDeparture = "<< ";

// The order is that of the column numbers in gridCell and WatchlistStringGridMouseDown; change all
// three together.
constexpr const char* kGridHeader[WatchList::kGridColumns] = {
    "No", "Flight", "ICAO24", "Reg", "active", "present", "plane-No", "info"};

// Right-aligned in `width`; a longer text is written whole.
void appendRight(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out.append(text);
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An ident of blanks only names no flight: an aircraft that sends a blank identification
// must not be taken for an entry whose Flight field was merely left empty.
bool namesFlight(std::string_view ident) {
    return !trimmed(ident).empty();
}

bool writeAll(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

std::string watchAddressText(uint32_t address) {
    char text[16];
    // The mask keeps the text to 6 digits; 0x4CA gives "0004CA".
    std::snprintf(text, sizeof text, "%06X", unsigned(address & 0xFFFFFF));
    return text;
}

// Marks every entry with this address, active or not, since several entries may name one aircraft.
// Address 0 is turned away because it stands for "none" and would match the empty entries.
void WatchList::CheckNewPlane(uint32_t address, int slot) {
    if (address == 0) return;
    bool watched = false;
    for (WatchEntry& e : entries) {
        if (e.address != address) continue;
        e.present = true;
        e.slot = slot;
        watched = true;
    }
    if (watched) redraw();  // it runs for every new aircraft
}

void WatchList::WatchlistCheckAllflights() {
    const PlaneTable& planes = parts_.planes;
    for (WatchEntry& e : entries) {
        if (!namesFlight(e.ident)) continue;
        // The search does not stop at a match: should several slots carry the flight, each one
        // beeps and the address from the lowest slot stays. The texts are compared whole, blanks
        // included, so the padding done by EditIDExit matters here.
        for (int slot = planes.maxSlot(); slot >= 0; --slot) {
            const PlaneRecord& p = planes[slot];
            if (!p.used || p.ident.empty() || p.ident.view() != e.ident) continue;
            e.address = p.address;
            e.active = true;
            if (e.info) parts_.outlets.watchListWindow->beep();
        }
    }
}

// Returns entry=slot pairs such as "Watch=Table: 3=17  ", with slot 0 for a departure, or an empty
// text when no active entry has anything to tell.
std::string WatchList::WatchlistCheckAllPlane() {
    const PlaneTable& planes = parts_.planes;
    std::string status;
    const auto noted = [&status](int n, int slot) {
        status += std::to_string(n) + "=" + std::to_string(slot) + "  ";
    };
    for (int n = 1; n <= kEntries; ++n) {
        WatchEntry& e = entries[n - 1];
        if (!e.active) continue;
        if (e.present) {
            // The address is compared too, since the slot may have gone to another aircraft in the
            // meantime.
            const bool stillThere = planes.validSlot(e.slot) && planes[e.slot].used &&
                                    planes[e.slot].address == e.address;
            if (!stillThere) {
                e.slot = 0;
                e.present = false;
            }
            writeLogLine(stillThere ? kStillPresent : kDeparture, n);
            noted(n, e.slot);
            // After a departure the table is not searched in this pass; an aircraft that is back
            // in another slot is looked for in the next one.
            continue;
        }
        for (int slot = planes.maxSlot(); slot >= 0; --slot) {
            if (!planes[slot].used || planes[slot].address != e.address) continue;
            e.present = true;
            e.slot = slot;
            writeLogLine(kArrival, n);
            noted(n, slot);
        }
    }
    try {
        redraw();
    } catch (...) {  // the window's trouble is no reason to lose the status text
    }
    return status.empty() ? std::string() : "Watch=Table: " + status;
}

std::string WatchList::gridCell(int row, int column) const {
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return {};
    if (row == 0) return kGridHeader[column];
    const WatchEntry& e = entries[row - 1];
    switch (column) {
        case 0:
            return std::to_string(row);
        case 1:
            return e.ident;
        case 2:
            return watchAddressText(e.address);
        case 3: {
            const AirframeRecord airframe = parts_.airframes.findairframe(e.address);
            return airframe.found ? airframe.registration.str() : std::string();
        }
        case 4:
            return e.active ? "active" : "";
        case 5:
            return e.present ? "present" : "";
        case 6:
            return e.present ? std::to_string(e.slot) : "";
        default:
            return e.info ? "on" : "off";
    }
}

// Selects the entry that the editor calls then work on; a click on the header row leaves the
// selection as it was. Columns without a case of their own only select.
WatchList::Click WatchList::WatchlistStringGridMouseDown(int row, int column) {
    if (row < 1 || row > kEntries) return {};
    watchSelected = row;
    WatchEntry& e = selected();
    switch (column) {
        case 1: {
            redraw();
            std::string shown;
            // The padding goes, and blanks inside the text go with it: "AB 12   " is offered as
            // "AB12".
            for (const char c : e.ident)
                if (c != ' ') shown.push_back(c);
            return {Focus::Ident, shown};
        }
        case 2:
            // The field is focused for an entry without an address too, so one can be typed;
            // entering it shows "000000".
            if (e.address == 0) return {Focus::Address, {}};
            redraw();
            return {Focus::Address, watchAddressText(e.address)};
        case 4:
            redraw();
            // An entry without an address cannot be switched on, as the aircraft check would have
            // nothing to follow.
            e.active = e.address != 0 && !e.active;
            redraw();
            return {};
        case 7:
            redraw();
            e.info = !e.info;
            redraw();
            return {};
        default:
            return {};
    }
}

bool WatchList::EditAAChange(std::string_view text) {
    if (!hasSelection()) return true;
    uint32_t address = 0;
    const bool taken = parseHexAddress(text, address);
    if (taken) selected().address = address;
    redraw();
    return taken;
}

std::optional<std::string> WatchList::EditAAExit() {
    if (!hasSelection()) return std::nullopt;
    WatchEntry& e = selected();
    if (e.address == 0) e.active = e.present = false;
    redraw();
    return watchAddressText(e.address);
}

// Cuts the text to 8 characters, raises the letters a to z and stores it padded while returning it
// unpadded: "abc12" is shown as "ABC12" and kept as "ABC12   ". An empty text becomes eight
// blanks, which the flight check skips.
std::optional<std::string> WatchList::EditIDExit(std::string_view text) {
    if (!hasSelection()) return std::nullopt;
    WatchEntry& e = selected();
    std::string ident(text.substr(0, WatchEntry::kIdentLength));
    for (char& c : ident)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const std::string shown = ident;
    ident.resize(WatchEntry::kIdentLength, ' ');
    e.ident = std::move(ident);
    if (e.address == 0) e.active = false;
    redraw();
    return shown;
}

// The date is that of the call, so lines written after midnight go to a new file.
std::string WatchList::logPath() const {
    return parts_.programFolder + "log/watchlog" + formatStampYYMMDD(parts_.clock.now()) + ".txt";
}

void WatchList::writeLogLine(std::string_view kind, int n) {
    const WatchEntry& e = entries[n - 1];
    const DayTime now = parts_.clock.now();
    std::string line(kind);
    appendRight(line, std::to_string(n), 5);
    appendRight(line, formatTime(now), 10);
    appendRight(line, watchAddressText(e.address), 8);
    // A departed entry has its slot already reset to 0, where another aircraft may be, so its line
    // ends after the address.
    if (kind != kDeparture && parts_.planes.validSlot(e.slot)) {
        const PlaneRecord& p = parts_.planes[e.slot];
        const MapView& view = parts_.view;
        const AirframeRecord airframe = parts_.airframes.findairframe(e.address);
        appendRight(line, p.ident.view(), 10);
        appendRight(line, std::to_string(p.altitude), 6);
        appendRight(line, view.koordtostr_Grad(p.latitude), 11);
        appendRight(line, view.koordtostr_Grad(p.longitude), 11);
        appendRight(line, std::to_string(static_cast<long long>(std::nearbyint(p.speed))), 7);
        // An unknown heading is left blank, as the aircraft lists show it, not read as an angle.
        appendRight(line, p.heading != kUnknownHeading ? view.rad2instr(p.heading) : "", 6);
        appendRight(line, std::to_string(p.verticalRate), 7);
        if (airframe.found) {
            appendRight(line, airframe.registration.view(), 10);
            appendRight(line, airframe.type.view(), 10);
        } else {
            appendRight(line, trimmed(parts_.airframes.countryText(e.address)), 10);
            appendRight(line, "", 10);
        }
    }
    line += "\r\n";

    // An existing file of the day is appended to; a missing one is made with its heading
    // (appending never cuts a file short). A file that can be neither loses the line.
    const std::string path = logPath();
    // With an error code the call does not throw on a file system error; the fopen below decides
    // whether the line can be written.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return;
    // Where an append stream starts out is left to the C library, so the end is sought before
    // ftell is read as the file's size. An existing but empty file gets the heading too.
    std::fseek(file, 0, SEEK_END);
    if (std::ftell(file) == 0) {
        writeAll(file, "Aerotrace-WatchLog    " + formatShortDate(now) + "\r\n");
        writeAll(file,
                 "    Watch     Time      AA   Flight    Alt        Lat       Long  Speed  Head"
                 "  Vario       Reg      Type\r\n");
    }
    writeAll(file, line);
    std::fclose(file);
}

}  // namespace aerotrace
