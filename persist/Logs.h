#pragma once
// The three diagnostic logs: main, error and serial input. Each is switched on only by a start
// option, is one file per run under "log/", and every call is a no-op while its log is off.
#include <cstdio>
#include <string>
#include <string_view>

namespace aerotrace {

class Clock;
class MessageList;
struct StationOptions;

// What the logs read and write.
struct LogsParts {
    const Clock& clock;
    const StationOptions& options;  // which logs were asked for
    MessageList& memo1;             // "RAW-data and Info": a log that fails says so there
    const std::string& programFolder;
};

class Logs {
  public:
    explicit Logs(const LogsParts& parts);
    ~Logs();
    Logs(const Logs&) = delete;
    Logs& operator=(const Logs&) = delete;

    void StartLog();
    void StartErrorLog();
    void StartUsbLog();
    // The main log at a path of the caller's choosing, frame lines only (no header): for
    // tools that decode a recording. False when the file can not be created.
    bool StartLogFile(const std::string& path);
    void StopLog();
    void StopErrorLog();
    void StopUsbLog();

    // Main log: collect a piece of the pending line / end the pending line.
    void writeLog(std::string_view text);
    void writeLnLog(std::string_view text);
    // Error log: "hh:nn:ss : " + text.
    void Elog(std::string_view text);
    // Serial-input log: ">>" + the bytes as read + "<<".
    void serialChunk(std::string_view bytes);

    bool mainOn() const { return main_.file != nullptr; }
    bool errorOn() const { return error_.file != nullptr; }
    bool serialOn() const { return serial_.file != nullptr; }

    // A log that was asked for could not be created or written to its end (a full disk):
    // the tools and the program then end with an error.
    bool anyFailed() const { return main_.failed || error_.failed || serial_.failed; }
    bool mainFailed() const { return main_.failed; }

    const std::string& mainPath() const { return main_.path; }
    const std::string& errorPath() const { return error_.path; }
    const std::string& serialPath() const { return serial_.path; }

  private:
    struct LogFile {
        std::FILE* file = nullptr;
        std::string path;
        bool failed = false;  // a write or the close failed; the log is closed for good
    };
    void start(LogFile& log, bool enabled, const char* baseName, const char* header);
    void stop(LogFile& log);
    // Closes the log after a failed write or close, once, and says so (errorNumber: errno).
    void fail(LogFile& log, int errorNumber);
    void writeLine(LogFile& log, std::string_view text);

    LogsParts parts_;
    LogFile main_, error_, serial_;
    std::string pending_;
    bool keepMain_ = false;  // a tool's log file is kept even when empty
};

}  // namespace aerotrace
