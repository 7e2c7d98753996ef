#include "intake/MainCycle.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "decode/FrameApply.h"
#include "decode/FrameDecoder.h"
#include "intake/CycleTimer.h"
#include "intake/Intake.h"
#include "map/MapView.h"
#include "net/DecodedDataServer.h"
#include "net/RawDataServer.h"
#include "persist/Logs.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "station/StatusTexts.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {
namespace {

// Reals become integers by rounding to the nearest, halves to even (the default rounding
// mode), clamped to the 32-bit range of the history fields.
int32_t roundToInt(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

// Runs one step of the cycle; a failure is written to the error log under the step's name
// and the cycle goes on. False when the step failed.
template <typename Step>
bool guarded(Logs& logs, const char* name, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
    } catch (...) {
    }
    logs.Elog(name);
    return false;
}

}  // namespace

MainCycle::MainCycle(const MainCycleParts& parts) : parts_(parts) {}

MainCycle::~MainCycle() = default;

void MainCycle::runCycle(int64_t cycles) {
    const Outlets& out = parts_.outlets;
    const bool portOpen = serialSource->portOpen();
    const bool clientActive = rawClient->active();
    if (!portOpen && !clientActive) return;
    ++cyclesRun;
    const ClockHold cycleTime(parts_.clock);
    const int n = int(std::clamp<int64_t>(cycles, 1, 1 << 20));
    if (n > 1 && clientActive) {
        // The network buffer's lower time reference is the arrival time of the previous
        // cycle; the last cycle left out would have set it to its own.
        Intake& intake = parts_.intake;
        intake.netRx.prevTime = intake.netRx.rxTime =
            parts_.clock.now() - interval_ / 1000.0 / kSecondsPerDay;
    }

    const uint32_t ringWriteBefore = uint32_t(parts_.ring.ringWrite);
    intakeAndDecode();
    const bool framesCame = uint32_t(parts_.ring.ringWrite) != ringWriteBefore;

    StationCounters& counters = parts_.counters;
    ticks.tableTick += n;
    ticks.statTick += n;
    counters.paintTick += n;
    ticks.clockTick += n;
    ticks.watchFlightsTick += n;
    ticks.watchPlaneTick += n;
    if (clientActive) ticks.demoTick += n;
    if (parts_.options.autoRegulation) ticks.agcTick += n;

    if (ticks.tableTick > kTableLimit) tableDuty();
    // The redraw sets paintTick back to 0.
    if (counters.paintTick > kPaintLimit) parts_.view.repaintPPI(false, false);
    if (ticks.watchFlightsTick > kWatchLimit) {
        ticks.watchFlightsTick = 0;
        out.watchList->WatchlistCheckAllflights();
    }
    if (ticks.watchPlaneTick > kWatchLimit) {
        ticks.watchPlaneTick = 0;
        parts_.status.statusPanel5 = out.watchList->WatchlistCheckAllPlane();
    }
    if (ticks.agcTick > kAgcLimit) {
        ticks.agcTick = 0;
        regulationStep();
    }
    if (ticks.clockTick > kClockLimit) clockDuty();
    if (ticks.statTick > kStatLimit) {
        ticks.statTick = 0;
        statistics();
    }
    // The built-in default station is a demonstration source: it is left after about 96 s.
    // Hosts other than the default address are never stopped.
    if (ticks.demoTick > kDemoLimit) {
        ticks.demoTick = 0;
        if (rawClient->active() && rawClient->atDefaultHost()) rawClient->RawClientStartStop();
    }
    if (!framesCame) restIfIdle();
}

int64_t MainCycle::cyclesUntilDue() const {
    // A duty runs in the cycle whose raise takes its counter above the limit.
    auto until = [](int tick, int limit) {
        return std::max<int64_t>(limit + 1 - int64_t(tick), 1);
    };
    int64_t due = std::min(
        {until(ticks.tableTick, kTableLimit), until(parts_.counters.paintTick, kPaintLimit),
         until(ticks.clockTick, kClockLimit), until(ticks.watchFlightsTick, kWatchLimit),
         until(ticks.watchPlaneTick, kWatchLimit), until(ticks.statTick, kStatLimit)});
    if (rawClient->active()) due = std::min(due, until(ticks.demoTick, kDemoLimit));
    if (parts_.options.autoRegulation) due = std::min(due, until(ticks.agcTick, kAgcLimit));
    return due;
}

void MainCycle::restIfIdle() {
    if (!timer1_ || !timer1_->canRest() || timer1_->resting()) return;
    const int64_t due = cyclesUntilDue();
    if (due <= 1) return;
    const bool portOpen = serialSource->portOpen(), clientActive = rawClient->active();
    sourcesWaking_ = true;
    const bool serialWakes = !portOpen || serialSource->wakeOnArrival(true);
    const bool netWakes = !clientActive || rawClient->wakeOnArrival(true);
    if (serialWakes && netWakes)
        timer1_->rest(due);
    else
        endRest();
}

void MainCycle::endRest() {
    if (!sourcesWaking_) return;
    sourcesWaking_ = false;
    serialSource->wakeOnArrival(false);
    rawClient->wakeOnArrival(false);
}

void MainCycle::inputArrived() {
    if (timer1_) timer1_->wake();
}

bool MainCycle::resting() const {
    return timer1_ && timer1_->resting();
}

void MainCycle::intakeAndDecode() {
    bool serialWaiting = false;
    bool netWaiting = false;
    bool failed = false;
    // The lines of this cycle's frames leave together at its end, before the map redraw
    // that decoding asked for: the drawing takes milliseconds, the lines must not wait.
    parts_.decodedServer.sockets().holdFlush();
    parts_.rawServer.sockets().holdFlush();
    parts_.apply.holdRedraw();
    if (serialSource->portOpen())
        failed |=
            !guarded(parts_.logs, "Workoff", [&] { serialWaiting = serialSource->Workoff(); });
    if (rawClient->active())
        failed |= !guarded(parts_.logs, "WorkoffNet", [&] {
            rawClient->takeReceived();
            netWaiting = parts_.intake.WorkoffNet() == CutResult::RingFull;
        });
    failed |= !guarded(parts_.logs, "Decode", [&] { parts_.decoder.Decode(); });

    // The ring filled up while frames were still being cut: decode what it holds and cut
    // the rest. The receive buffers are bounded, so this ends; a failing step ends it too.
    for (int round = 0; (serialWaiting || netWaiting) && !failed && round < 1000; ++round) {
        if (serialWaiting)
            failed |= !guarded(parts_.logs, "Workoff", [&] {
                serialWaiting = parts_.intake.cutSerial() == CutResult::RingFull;
            });
        if (netWaiting)
            failed |= !guarded(parts_.logs, "WorkoffNet",
                               [&] { netWaiting = parts_.intake.cutNet() == CutResult::RingFull; });
        failed |= !guarded(parts_.logs, "Decode", [&] { parts_.decoder.Decode(); });
    }
    // One write per client.
    parts_.decodedServer.sockets().flush();
    parts_.rawServer.sockets().flush();
    parts_.apply.releaseRedraw();
}

void MainCycle::tableDuty() {
    ticks.tableTick = 0;
    StationCounters& counters = parts_.counters;
    std::string& label = parts_.status.label8;
    label = "Status: ";
    if (counters.heartbeatSeen > 2) label += "Heartbeat ";
    if (counters.timeTagSeen > 2) label += "Time-TAG ";
    if (counters.heartbeatSeen > 1) --counters.heartbeatSeen;
    if (counters.timeTagSeen > 1) --counters.timeTagSeen;
    if (parts_.selection.selectionHold > 0) parts_.selection.selectionHold -= 2;
    guarded(parts_.logs, "make_Table", [&] {
        const bool shownEmpty = listEmpty_;
        activePlanes = make_Table();
        AircraftListOutlet& list = *parts_.outlets.aircraftList;
        if (list.bigTableVisible() && !(shownEmpty && listEmpty_)) list.FillBigTable();
    });
}

int MainCycle::make_Table() {
    AircraftListOutlet& list = *parts_.outlets.aircraftList;
    PlaneTable& planes = parts_.planes;
    int active = 0;
    // An empty table shown empty already: the list has nothing new to show.
    bool empty = true;
    for (int slot = 0; slot <= planes.maxSlot() && empty; ++slot) empty = !planes[slot].used;
    if (empty && listEmpty_) return 0;
    listEmpty_ = empty;
    list.beginRefresh();
    // Ageing may drop the top slot and lower maxSlot; the walk goes on below it.
    for (int slot = planes.maxSlot(); slot >= 0; --slot) {
        if (!planes[slot].used) continue;
        list.writeRow(slot);
        if (planes.AgeAircraft(slot) < 11) ++active;
    }
    list.endRefresh();
    return active;
}

void MainCycle::clockDuty() {
    ticks.clockTick = 0;
    StatusTexts& status = parts_.status;
    status.timeLabel = "Time: ";
    status.timeLabel += formatTime(parts_.clock.now());
    status.statusPanel4 = status.timeLabel;
}

void MainCycle::sendOffset(int mV) {
    decoderLink->setAgcOffset(std::clamp(mV, 0, AgcRegulation::kHighestOffset));
}

void MainCycle::startRegulation(int currentOffset) {
    ticks.agcTick = 0;
    agc.agcPhase = 0;
    agc.agcUpFrames = 0;
    agc.agcDownFrames = 0;
    agc.agcRatio = 100;
    agc.agcBase = uint8_t(std::clamp(currentOffset, 0, 255));
}

void MainCycle::regulationStep() {
    int64_t& agcFrameCount = parts_.counters.agcFrameCount;
    ++agc.agcPhase;
    switch (agc.agcPhase % 5) {
        case 1:
            if (agc.agcDownFrames > 0)
                agc.agcRatio =
                    roundToInt(double(agc.agcUpFrames) * 100.0 / double(agc.agcDownFrames));
            if (agc.agcPhase > 24) {
                if (agc.agcUpFrames > 300 && agc.agcDownFrames > 300) {
                    // The base stays one probing step inside the offsets the decoder takes, so
                    // both probes stay 5 mV away from it.
                    constexpr int low = AgcRegulation::kStep;
                    constexpr int high = AgcRegulation::kHighestOffset - AgcRegulation::kStep;
                    int base = agc.agcBase;
                    if (agc.agcRatio > 110 && base < high)
                        base = std::min(base + AgcRegulation::kStep, high);
                    if (agc.agcRatio < 90 && base > low)
                        base = std::max(base - AgcRegulation::kStep, low);
                    agc.agcBase = uint8_t(base);
                }
                agc.agcRatio = 100;
                agc.agcPhase = 0;
                agc.agcUpFrames = 0;
                agc.agcDownFrames = 0;
            }
            sendOffset(agc.agcBase + AgcRegulation::kStep);
            break;
        case 2:
            agcFrameCount = 0;
            break;
        case 3:
            agc.agcUpFrames += agcFrameCount;
            sendOffset(agc.agcBase - AgcRegulation::kStep);
            break;
        case 4:
            agcFrameCount = 0;
            break;
        default:
            agc.agcDownFrames += agcFrameCount;
            break;
    }
}

void MainCycle::statistics() {
    StationCounters& counters = parts_.counters;
    StatusTexts& status = parts_.status;
    const Outlets& out = parts_.outlets;
    const DayTime now = parts_.clock.now();

    // A period of no length (the clock stood still) has no rate.
    const double minutes = (now - lastStatTime) * 1440.0;
    const int32_t rate = minutes > 0 ? roundToInt(double(counters.frameCount) / minutes) : 0;
    FrameRateSample& sample = frameRateHistory[std::size_t(frameRateCount)];
    sample.rate = rate;

    if (parts_.options.rawListing && rate > kListingRateLimit) Memo1Click();

    std::string text = "Framerate:  " + std::to_string(rate) + " Frames/min";
    if (activePlanes > 0) {
        sample.perAircraft = roundToInt(double(rate) / double(activePlanes));
        text += " (" + std::to_string(sample.perAircraft) + ")";
    } else {
        sample.perAircraft = 0;
    }
    status.label5 = text;
    status.statusPanel3 = text;

    sample.time = now;
    if (parts_.options.decoderType != DecoderType::Kestrel)
        sample.urefOffset = 0;
    else if (parts_.options.autoRegulation)
        sample.urefOffset = agc.agcBase;
    else
        sample.urefOffset = uint8_t(std::clamp(decoderLink->currentUrefOffset(), 0, 255));
    sample.decoderMode = uint8_t(std::clamp(decoderLink->decoderMode(), 0, 255));

    ++frameRateCount;
    if (frameRateCount > kHistorySize - 1) {
        // Keep the first sample and every second later one, at half the time resolution.
        const int half = frameRateCount / 2;
        for (int k = 1; k <= half; ++k)
            frameRateHistory[std::size_t(k)] = frameRateHistory[std::size_t(2 * k)];
        frameRateCount = half + 1;
        parts_.memo1.add("Compress Frameraten");
    }
    out.frameRateWindow->makegrafik();

    if (counters.frameCount > 0) {
        int quality =
            100 - roundToInt(double(counters.crcFailCount) / double(counters.frameCount) * 100.0);
        if (quality < 100) quality = (quality / 10 + 1) * 10;
        status.label1 = "Data-Quality: " + std::to_string(quality) + " %";
    }

    counters.frameCount = 0;
    if (counters.localFrameCount > 1'000'000) counters.localFrameCount = 0;
    counters.crcFailCount = 0;
    lastStatTime = now;

    parts_.decoder.makeIffMasks();

    if (parts_.memo1.shownCount() > MessageList::kClearLimit) parts_.memo1.clear();
    if (parts_.memo2.shownCount() > MessageList::kClearLimit) parts_.memo2.clear();
}

void MainCycle::Memo1Click() {
    StationOptions& options = parts_.options;
    options.rawListing = !options.rawListing;
    if (options.rawListing) {
        parts_.memo1.add("++RAW-data listing enabled");
    } else {
        parts_.memo1.add("--RAW-data listing disabled");
        parts_.memo1.add("--click to see frames RAW data");
    }
}

void MainCycle::reset() {
    ticks = CycleTicks{};
    parts_.counters.paintTick = 0;
    activePlanes = 0;
    listEmpty_ = false;
    frameRateCount = 0;
    lastStatTime = parts_.clock.now();
}

void MainCycle::enableTimer1(bool enabled) {
    timer1Enabled_ = enabled;
    if (!enabled) {
        if (timer1_) timer1_->stop();
        endRest();
        return;
    }
    if (!timer1_)
        timer1_ = std::make_unique<CycleTimer>([this] {
            // Bytes came or a duty is due: the sources need not wake the cycle until it
            // rests again, so a stream of frames wakes the program for the cycle only.
            endRest();
            runCycle(timer1_->intervalsCounted());
        });
    if (!timer1_->isActive()) timer1_->start(interval_);
}

void MainCycle::setTimer1Interval(int ms) {
    const int interval = std::max(ms, 0);
    if (interval == interval_) return;
    interval_ = interval;
    if (timer1_ && timer1_->isActive()) {
        endRest();
        timer1_->start(interval_);
    }
}

}  // namespace aerotrace
