// aerotrace-sim: simulated Mode-S and ADS-B traffic around a receiver, written as a recording
// in the replay form or served live as a RAW-data station, with the aircraft's true states
// for checking what a decoder makes of it.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "app/sim/FrameOutput.h"
#include "app/sim/LiveServer.h"
#include "app/sim/SimOptions.h"
#include "app/sim/TrafficModel.h"

using namespace aerotrace::sim;

namespace {

// Set in the signal handler and polled from normal code: record() looks at it between its
// one-second steps, serve() from a timer. Closing files and stopping the server thus stay outside
// the handler, where such calls are not allowed.
std::atomic<bool> stopRequested{false};

// The first signal ends the run in order; a second one ends the program at once.
void onSignal(int signal) {
    stopRequested = true;
    // Restores the default action for this signal number alone, so a SIGTERM after a SIGINT still
    // arrives here and ends the run in order.
    std::signal(signal, SIG_DFL);
}

// Writes the recording of a batch run.
class RecordingSink : public TrafficSink {
  public:
    // Both files belong to the caller and must outlive the sink; truth is null when no truth file
    // was asked for.
    RecordingSink(RecordingFile& recording, TruthFile* truth)
        : recording_(recording), truth_(truth) {}
    void frame(double unixTime, const aerotrace::frames::Frame& frame, uint8_t) override {
        recording_.add(unixTime, frame);
        ++frames;
    }
    void truth(double unixTime, const std::vector<Aircraft>& aircraft) override {
        if (truth_) truth_->write(unixTime, aircraft);
    }
    int64_t frames = 0;

  private:
    RecordingFile& recording_;
    TruthFile* truth_;
};

void summary(const char* verb, int64_t frames, double seconds, const TrafficModel& model) {
    std::fprintf(stderr,
                 "aerotrace-sim: %s %lld frames in %.1f s (%.1f frames/s), %zu aircraft, %d "
                 "replaced on leaving the range\n",
                 verb, static_cast<long long>(frames), seconds,
                 seconds > 0 ? double(frames) / seconds : 0.0, model.aircraft().size(),
                 model.replaced());
}

// Returns the exit status: 2 when the recording can not be created or closed, else 0, also after
// an interruption. The truth file stays open for main() to close.
int record(const SimOptions& options, TruthFile* truth) {
    RecordingFile recording;
    if (!recording.open(options.out)) {
        std::fprintf(stderr, "aerotrace-sim: can not create %s\n", options.out.c_str());
        return 2;
    }
    // A given start makes the frames repeatable for the same configuration; the wall clock changes
    // them from run to run.
    const double start = options.haveStart ? options.start : LiveServer::wallClockUnix();
    TrafficModel model(options.traffic, start);
    RecordingSink sink(recording, truth);
    // A second at a time, so an interrupted run still leaves a whole recording.
    const double end = start + options.duration;
    double reached = start;
    while (reached < end && !stopRequested) {
        // The last step is cut to the end: a duration of 2.5 s runs to 1, 2 and 2.5.
        reached = std::min(end, reached + 1.0);
        model.runUntil(reached, sink, truth != nullptr);
    }
    const bool written = recording.close();
    if (!written) {
        std::fprintf(stderr, "aerotrace-sim: can not write %s\n", options.out.c_str());
        return 2;
    }
    // Simulated seconds, not the time the run took.
    summary("wrote", sink.frames, reached - start, model);
    return 0;
}

int serve(int argc, char** argv, const SimOptions& options, TruthFile* truth) {
    QCoreApplication app(argc, argv);
    // Stays null without an output file. Declared before the server, which gets the bare pointer,
    // so it is destroyed after it.
    std::unique_ptr<RecordingFile> recording;
    if (!options.out.empty()) {
        recording = std::make_unique<RecordingFile>();
        if (!recording->open(options.out)) {
            std::fprintf(stderr, "aerotrace-sim: can not create %s\n", options.out.c_str());
            return 2;
        }
    }
    const double start = LiveServer::wallClockUnix();
    TrafficModel model(options.traffic, start);
    LiveServer server(model, options.binary, start,
                      options.duration > 0 ? start + options.duration : 0, recording.get(), truth);
    std::string error;
    if (!server.listen(options.servePort, error)) {
        std::fprintf(stderr, "aerotrace-sim: %s\n", error.c_str());
        return 2;
    }
    // The port is asked of the server because main() also lets 0 through, by convention a request
    // for any free port.
    std::fprintf(stderr, "aerotrace-sim: serving %s frames on port %u, %.1f frames/s\n",
                 options.binary ? "binary" : "text", unsigned(server.port()),
                 model.naturalRate() * model.rateFactor());
    QObject::connect(&server, &LiveServer::finished, &app, &QCoreApplication::quit);
    QTimer stopWatch;
    // Carries the signal flag into the event loop, within about 50 ms. The timer keeps firing
    // until the loop quits, so requestStop() can be called more than once.
    QObject::connect(&stopWatch, &QTimer::timeout, [&server] {
        if (stopRequested) server.requestStop();
    });
    stopWatch.start(50);
    server.start();
    app.exec();
    if (recording && !recording->close()) {
        std::fprintf(stderr, "aerotrace-sim: can not write %s\n", options.out.c_str());
        return 2;
    }
    // Unlike record(), this counts real elapsed time.
    summary("served", server.framesSent(), LiveServer::wallClockUnix() - start, model);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "aerotrace-sim: %s\n%s", error.c_str(), kSimUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kSimUsage, stdout);
        return 0;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<TruthFile> truth;
    if (!options.truth.empty()) {
        truth = std::make_unique<TruthFile>();
        if (!truth->open(options.truth)) {
            std::fprintf(stderr, "aerotrace-sim: can not create %s\n", options.truth.c_str());
            return 2;
        }
    }
    const int status = options.servePort >= 0 ? serve(argc, argv, options, truth.get())
                                              : record(options, truth.get());
    // close() comes before the status test, so the truth file is closed even after a failed run;
    // the earlier failure keeps its own message and status.
    if (truth && !truth->close() && status == 0) {
        std::fprintf(stderr, "aerotrace-sim: can not write %s\n", options.truth.c_str());
        return 2;
    }
    return status;
}
