#pragma once
// A reader of BaseStation ("SBS") lines as consumers of dump1090's port 30003 read them:
// comma-separated fields, the record tag first, every field checked for its form. The tests
// read dump1090's output and our decoded-data server's output with this one reader, so what
// it accepts from one it accepts from the other.
//   1 tag  2 transmission type (MSG)  3 session  4 aircraft  5 ICAO address (6 hex digits)
//   6 flight  7 date generated  8 time generated  9 date logged  10 time logged
//   11 callsign  12 altitude  13 ground speed  14 track  15 latitude  16 longitude
//   17 vertical rate  18 squawk  19 alert  20 emergency  21 SPI  22 on ground
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerotrace::interop {

struct SbsMessage {
    std::string tag;                      // "MSG", "AIR", "ID", "SEL", "STA", "CLK"
    int type = 0;                         // MSG: 1..8; 0 for the other tags
    uint32_t address = 0;                 // field 5
    std::string generated, logged;        // "yyyy/mm/dd hh:mm:ss.zzz"
    std::optional<std::string> callsign;  // field 11 (MSG, ID, SEL), blanks kept
    std::optional<int> altitude;          // feet
    std::optional<double> groundSpeed;    // knots
    std::optional<double> track;          // degrees
    std::optional<double> latitude, longitude;
    std::optional<int> verticalRate;  // feet per minute
    std::optional<std::string> squawk;
    std::optional<bool> alert, emergency, spi, onGround;
};

// Reads one line (without its line end; CR and blanks around it are taken off). Returns the
// message, or nothing with the reason in error ("field 12: ...").
std::optional<SbsMessage> readSbsLine(std::string_view line, std::string* error = nullptr);

// Every line of a stream split at LF; the lines that are no SBS line go to rejected.
std::vector<SbsMessage> readSbsStream(const std::string& stream,
                                      std::vector<std::string>* rejected = nullptr);

}  // namespace aerotrace::interop
