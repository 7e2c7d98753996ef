#include "Console.h"

#include <string>

#include "station/Station.h"

namespace aerotrace {

void Console::writeLine(std::FILE* out, std::string_view line) {
    // Only the main thread writes to the terminal: no stream lock per line.
    fwrite_unlocked(line.data(), 1, line.size(), out);
    putc_unlocked('\n', out);
    if (!flush_.isActive()) flush_.start();
}

Console::Console(Station& station, bool printDecoded) : station_(station) {
    // The terminal keeps the lines; the lists only count them.
    station.memo1.setKeepLines(false);
    station.memo2.setKeepLines(false);
    station.memo1.setListener([this](std::string_view line) { writeLine(stderr, line); });
    if (printDecoded)
        station.memo2.setListener([this](std::string_view line) { writeLine(stdout, line); });
    else
        station.memo2.setListener(nullptr);

    flush_.setSingleShot(true);
    flush_.setInterval(kFlushMs);
    connect(&flush_, &QTimer::timeout, this, [] {
        std::fflush(stdout);
        std::fflush(stderr);
    });
}

void Console::warning(std::string_view text) {
    // The boxes break their lines with a carriage return.
    std::string line = "aerotrace: ";
    for (const char c : text) line += c == '\r' ? '\n' : c;
    writeLine(stderr, line);
}

bool Console::confirm(std::string_view title, std::string_view text) {
    std::string line(title);
    line += ": ";
    line.append(text);
    warning(line + " (answered Cancel)");
    return false;
}

Console::~Console() {
    station_.memo1.setListener(nullptr);
    station_.memo2.setListener(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace aerotrace
