#include "Console.h"

#include <cstdio>

#include "station/Station.h"

namespace aerotrace {
namespace {

void writeLine(std::FILE* out, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

}  // namespace

Console::Console(Station& station, bool printDecoded) : station_(station) {
    // The terminal keeps the lines; the lists only count them.
    station.memo1.setKeepLines(false);
    station.memo2.setKeepLines(false);
    station.memo1.setListener([](std::string_view line) { writeLine(stderr, line); });
    if (printDecoded)
        station.memo2.setListener([](std::string_view line) { writeLine(stdout, line); });
    else
        station.memo2.setListener(nullptr);

    flush_.setInterval(kFlushMs);
    connect(&flush_, &QTimer::timeout, this, [] {
        std::fflush(stdout);
        std::fflush(stderr);
    });
    flush_.start();
}

Console::~Console() {
    station_.memo1.setListener(nullptr);
    station_.memo2.setListener(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace aerotrace
