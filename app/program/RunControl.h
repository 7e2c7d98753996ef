#pragma once
// What a run of the program does besides the station's own start and stop, alike with and
// without a window: replaying a recording into the serial intake, taking frames from a
// remote station, and ending once a recording has been decoded and sent.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "ProgramOptions.h"

namespace aerotrace {

class Replay;
class Station;

class RunControl : public QObject {
  public:
    // Checks for the end of a recording this often.
    static constexpr int kEndCheckMs = 20;
    // The servers get this many checks to hand their last lines to the clients.
    static constexpr int kDrainChecks = 250;

    RunControl(Station& station, const ProgramOptions& options);
    ~RunControl() override;

    // Before start-up: opens the recording and sets the station clock to its first line, so
    // the whole run, its logs included, lives in the recording's time. False when the
    // recording cannot be read; the reason is in error.
    bool prepare(std::string& error);
    // The stand-in for the decoder port during start-up; null without a recording.
    Replay* replay() { return replay_.get(); }
    // After start-up: connects to the remote station and starts the cycle for the replay.
    void start();

  private:
    void updateTimer1();
    // Without a window an rxControl receiver runs from its detection on.
    bool rxControlStarted() const;
    void checkEnd();

    Station& station_;
    const ProgramOptions& options_;
    std::unique_ptr<Replay> replay_;
    QTimer endCheck_;
    int drainChecks_ = 0;
};

}  // namespace aerotrace
