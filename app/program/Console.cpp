#include "Console.h"

#include <unistd.h>

#include <QCoreApplication>

#include "station/Station.h"

namespace aerotrace {

void Console::writeLine(std::FILE* out, std::string_view line) {
    // Only the main thread writes to the terminal: no stream lock per line.
    fwrite_unlocked(line.data(), 1, line.size(), out);
    putc_unlocked('\n', out);
    flushSoon();
}

void Console::writeDecoded(std::string_view line) {
    decoded_.write(line);
    checkOutput();
    flushSoon();
}

void Console::flushSoon() {
    if (flushPending_) return;
    flushPending_ = true;
    flush_.start();
}

void Console::info(std::string_view text) {
    lastInfo_.assign(text);
    writeLine(stderr, text);
}

// A terminal shows each line as it comes; a file or a pipe takes them in large writes, at the
// latest when the console flushes.
Console::Console(Station& station, bool printDecoded)
    : station_(station), decoded_(stdout, isatty(STDOUT_FILENO) ? 0 : kDecodedBlockBytes) {
    // The terminal keeps the lines; the lists only count them.
    station.memo1.setKeepLines(false);
    station.memo2.setKeepLines(false);
    station.memo1.setListener([this](std::string_view line) { info(line); });
    if (printDecoded)
        station.memo2.setListener([this](std::string_view line) { writeDecoded(line); });
    else
        station.memo2.setListener(nullptr);

    flush_.setSingleShot(true);
    flush_.setInterval(kFlushMs);
    connect(&flush_, &QTimer::timeout, this, &Console::flush);
}

Console::~Console() {
    station_.memo1.setListener(nullptr);
    station_.memo2.setListener(nullptr);
    flush();
}

void Console::flush() {
    flushPending_ = false;
    if (!outputGone_) {
        decoded_.handOn();
        std::fflush(stdout);
        checkOutput();
    }
    std::fflush(stderr);
}

void Console::checkOutput() {
    if (outputGone_ || !ferror_unlocked(stdout)) return;
    // Like any program writing into a pipe whose reader ended, the station ends, but in
    // order: its clients are let go and its logs closed complete. What stdout still
    // buffers can not be delivered.
    outputGone_ = true;
    decoded_.drop();
    station_.memo2.setListener(nullptr);
    info("standard output closed - the station stops");
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void Console::warning(std::string_view text) {
    // The boxes break their lines with a carriage return.
    std::string line = AEROTRACE_PROGRAM ": ";
    for (const char c : text) line += c == '\r' ? '\n' : c;
    info(line);
}

bool Console::confirm(std::string_view title, std::string_view text) {
    std::string line(title);
    line += ": ";
    line.append(text);
    warning(line + " (answered Cancel)");
    return false;
}

}  // namespace aerotrace
