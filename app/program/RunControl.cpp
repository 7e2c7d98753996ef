#include "RunControl.h"

#include <QCoreApplication>

#include "intake/Replay.h"
#include "station/Station.h"

namespace aerotrace {

RunControl::RunControl(Station& station, const ProgramOptions& options)
    : station_(station), options_(options) {
    endCheck_.setInterval(kEndCheckMs);
    connect(&endCheck_, &QTimer::timeout, this, &RunControl::checkEnd);
}

RunControl::~RunControl() = default;

bool RunControl::prepare(std::string& error) {
    if (options_.replayFile.empty()) return true;
    replay_ = std::make_unique<Replay>(station_);
    if (!replay_->open(options_.replayFile, options_.speed, options_.loop)) {
        error = "can not open replay file " + options_.replayFile;
        replay_.reset();
        return false;
    }
    if (replay_->firstTime() > 0) station_.clock.set(replay_->firstTime());
    return true;
}

void RunControl::start() {
    // The cycle runs while the client is active, the decoder delivers frames (Kestrel
    // mode above 1) or a recording plays.
    connect(&station_.rawClient, &RawClient::activeChanged, this, [this] { updateTimer1(); });

    if (!options_.connectHost.empty()) {
        station_.network.clientHost = options_.connectHost;
        station_.network.clientPort = options_.connectPort;
        station_.options.netBinary = options_.binaryFeed;
        // Started before its feed, the station waits for it.
        station_.rawClient.setKeepTrying(true);
        if (!station_.rawClient.active()) station_.rawClient.RawClientStartStop();
    }
    // An rxControl receiver sends frames once "Start" is pressed; without a window there
    // is no button, so a detected receiver starts the cycle at once.
    if (rxControlStarted()) station_.decoderLink.ButtonStartClick();
    if (replay_) {
        station_.cycle.setTimer1Interval(options_.speed > 0 ? MainCycle::kIntervalMs : 0);
        station_.cycle.enableTimer1(true);
        if (options_.exitAtEnd) {
            // At full speed the cycles run back to back, so the end is looked for after
            // each of them: waiting for the next check would leave the process idle.
            endCheck_.setInterval(options_.speed > 0 ? kEndCheckMs : 0);
            endCheck_.start();
        }
    }
}

bool RunControl::rxControlStarted() const {
    return options_.headless && station_.options.decoderType == DecoderType::RxControl &&
           station_.decoderLink.portOpen();
}

void RunControl::updateTimer1() {
    station_.cycle.enableTimer1(station_.rawClient.active() || replay_ != nullptr ||
                                station_.decoderLink.outputMode() > 1 || rxControlStarted());
}

void RunControl::checkEnd() {
    if (!replay_ || !replay_->finished()) return;
    // The servers get their time to drain at the usual pace.
    if (endCheck_.interval() != kEndCheckMs) endCheck_.setInterval(kEndCheckMs);
    // The cycle that fed the last line decoded it too; what is left is the servers' output.
    const bool sent = station_.decodedServer.allSent() && station_.rawServer.allSent();
    if (sent || ++drainChecks_ > kDrainChecks) {
        endCheck_.stop();
        QCoreApplication::quit();
    }
}

}  // namespace aerotrace
