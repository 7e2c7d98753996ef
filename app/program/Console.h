#pragma once
// A run without a window shows its lists on the terminal: "RAW-data and Info" (Memo1) on
// standard error, the decoded lines (Memo2) on standard output when asked for.
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "station/Outlets.h"

namespace aerotrace {

class Station;

// Its message boxes are lines on standard error; a question is answered "Cancel".
class Console : public QObject, public MessageBoxOutlet {
  public:
    // Output is pushed out at most this long after it was written, so a reader at the other
    // end of a pipe keeps up; a quiet run is not woken for it.
    static constexpr int kFlushMs = 100;

    Console(Station& station, bool printDecoded);
    ~Console() override;

    void warning(std::string_view text) override;
    bool confirm(std::string_view title, std::string_view text) override;

  private:
    void writeLine(std::FILE* out, std::string_view line);

    Station& station_;
    QTimer flush_;
};

}  // namespace aerotrace
