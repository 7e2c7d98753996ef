#pragma once
// A run without a window shows its lists on the terminal: "RAW-data and Info" (Memo1) on
// standard error, the decoded lines (Memo2) on standard output when asked for.
#include <QObject>
#include <QTimer>

namespace aerotrace {

class Station;

class Console : public QObject {
  public:
    // Output is pushed out this often, so a reader at the other end of a pipe keeps up.
    static constexpr int kFlushMs = 100;

    Console(Station& station, bool printDecoded);
    ~Console() override;

  private:
    Station& station_;
    QTimer flush_;
};

}  // namespace aerotrace
