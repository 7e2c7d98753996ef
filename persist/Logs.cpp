/*
 * Writes three text logs, each line going through writeLine() to its file. A failed write or close
 * leads to fail(), which closes the log and leaves a note in memo1. start() opens a file with a
 * two-line header, and stop() deletes it again when nothing followed that header. The main log
 * gathers its lines in pending_, so text given to writeLog() reaches the file only with the next
 * writeLnLog() or StopLog().
 */
#include "persist/Logs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/ProgramTitle.h"

namespace aerotrace {

// parts_ holds references, so the clock, options, message list and folder string must outlive this
// object.
Logs::Logs(const LogsParts& parts) : parts_(parts) {}

// Only closes what is still open: the pending line, error reports and the removal of header-only
// logs belong to the Stop calls, which have to come first.
Logs::~Logs() {
    for (LogFile* log : {&main_, &error_, &serial_})
        if (log->file) std::fclose(log->file);
}

void Logs::writeLine(LogFile& log, std::string_view text) {
    if (!log.file) return;
    // Cleared so that an old error is not reported as this one; if it stays 0, fail() says "write
    // error".
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), log.file) != text.size() ||
        std::fwrite("\r\n", 1, 2, log.file) != 2)
        fail(log, errno);
}

void Logs::fail(LogFile& log, int errorNumber) {
    if (log.failed) return;
    // Set before the notes go out: the Elog() call below can itself fail and enter fail() for the
    // error log, which then stops at its own flag.
    log.failed = true;
    if (log.file) {
        std::fclose(log.file);  // what is lost is lost; the file keeps what reached it
        log.file = nullptr;
    }
    const std::string reason = errorNumber ? std::strerror(errorNumber) : "write error";
    const std::string text = "can not write log file " + log.path + " - " + reason;
    parts_.memo1.add("### " + text);
    // The other logs go on: the error log records the failure of the others.
    if (&log != &error_) Elog(text);
}

void Logs::start(LogFile& log, bool enabled, const char* baseName, const char* header) {
    if (!enabled || log.file) return;
    const DayTime now = parts_.clock.now();
    const std::string folder = parts_.programFolder + "log/";
    // A folder that can not be made shows up as the failed fopen() below, which is reported.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    log.path = folder + baseName + formatStampYYMMDDHHNN(now) + ".txt";
    log.file = std::fopen(log.path.c_str(), "wb");
    if (!log.file) {
        log.failed = true;
        parts_.memo1.add("### can not create log file " + log.path);
        return;
    }
    writeLine(log, std::string(header) + formatShortDate(now));
    writeLine(log, kProgramTitle);
}

void Logs::stop(LogFile& log) {
    if (!log.file) return;
    // The last buffered lines reach the file only now: a full disk shows here.
    errno = 0;
    const bool flushed = std::fflush(log.file) == 0;
    // Saved because fclose() may overwrite errno, and the flush error is the one that came first.
    const int flushError = errno;
    const bool closed = std::fclose(log.file) == 0;
    log.file = nullptr;
    if (!flushed || !closed) {
        fail(log, flushed ? errno : flushError);
        return;  // kept as far as it got, even when that is no more than its header
    }
    // A log that holds nothing beyond its two header lines is not kept.
    std::FILE* in = std::fopen(log.path.c_str(), "rb");
    if (!in) return;
    int lineEnds = 0;
    bool beyondHeader = false;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        // The second line end brings the count to 2, so one more byte of any kind proves there is
        // content, while end of file there means header only.
        if (lineEnds >= 2) {
            beyondHeader = true;
            break;
        }
        if (c == '\n') ++lineEnds;
    }
    std::fclose(in);
    if (!beyondHeader) std::remove(log.path.c_str());
}

void Logs::StartLog() {
    start(main_, parts_.options.mainLogEnabled, "logfile", "Aerotrace-LogFile    ");
}
void Logs::StartErrorLog() {
    start(error_, parts_.options.errorLogEnabled, "errorlog", "Aerotrace-Error-LogFile    ");
}
void Logs::StartUsbLog() {
    start(serial_, parts_.options.serialLogEnabled, "UsbLog", "Aerotrace-USB-LogFile    ");
}

bool Logs::StartLogFile(const std::string& path) {
    if (main_.file) return false;
    main_.path = path;
    main_.file = std::fopen(path.c_str(), "wb");
    main_.failed = main_.file == nullptr;
    keepMain_ = true;
    return main_.file != nullptr;
}

void Logs::StopLog() {
    if (!main_.file) return;
    if (!pending_.empty()) writeLnLog({});
    // This file has no header, so the test in stop() would delete a recording of one or two lines.
    if (keepMain_) {
        errno = 0;
        const bool flushed = std::fflush(main_.file) == 0;
        const int flushError = errno;
        const bool closed = std::fclose(main_.file) == 0;
        main_.file = nullptr;
        if (!flushed || !closed) fail(main_, flushed ? errno : flushError);
        return;
    }
    stop(main_);
}
void Logs::StopErrorLog() {
    stop(error_);
}
void Logs::StopUsbLog() {
    stop(serial_);
}

void Logs::writeLog(std::string_view text) {
    if (main_.file) pending_ += text;
}

void Logs::writeLnLog(std::string_view text) {
    if (!main_.file) return;
    pending_ += text;
    writeLine(main_, pending_);
    pending_.clear();
}

void Logs::Elog(std::string_view text) {
    if (!error_.file) return;
    std::string line = formatTime(parts_.clock.now());
    line += " : ";
    line += text;
    writeLine(error_, line);
}

void Logs::serialChunk(std::string_view bytes) {
    // An empty read writes no ">><<" line, which would make stop() keep an otherwise empty log.
    if (!serial_.file || bytes.empty()) return;
    std::string line = ">>";
    line += bytes;
    line += "<<";
    writeLine(serial_, line);
}

}  // namespace aerotrace
