#pragma once
// A run without a window shows its lists on the terminal: "RAW-data and Info" (Memo1) on
// standard error, the decoded lines (Memo2) on standard output when asked for, and on
// standard error what a window would show in a message box.
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <string>
#include <string_view>

#include "station/LineOutput.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

class Console : public QObject, public MessageBoxOutlet {
  public:
    // Output is pushed out at most this long after it was written, so a reader at the other
    // end of a pipe keeps up; a quiet run is not woken for it.
    static constexpr int kFlushMs = 100;
    static constexpr std::size_t kDecodedBlockBytes = 256 * 1024;

    Console(Station& station, bool printDecoded);
    ~Console() override;

    // The box's text on standard error; a question is answered Cancel, as there is nobody
    // to ask.
    void warning(std::string_view text) override;
    bool confirm(std::string_view title, std::string_view text) override;

    // The last line written to standard error (a Memo1 line or a box's text).
    const std::string& lastInfoLine() const { return lastInfo_; }
    // Standard output went away (the reader of the pipe ended): decoded lines are no
    // longer printed and the program has been asked to end.
    bool outputGone() const { return outputGone_; }

  private:
    void writeLine(std::FILE* out, std::string_view line);
    void writeDecoded(std::string_view line);
    void info(std::string_view text);
    void flush();
    // Starts the flush timer unless it runs: a line costs a flag test, not a timer query.
    void flushSoon();
    void checkOutput();

    Station& station_;
    QTimer flush_;
    LineOutput decoded_;  // the decoded lines for standard output
    std::string lastInfo_;
    bool outputGone_ = false;
    bool flushPending_ = false;  // the flush timer runs
};

}  // namespace aerotrace
