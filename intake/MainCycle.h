#pragma once
// The 16 ms cycle that drives the receiving side: intake, decoding, and the slower duties on
// their own cycle counts (status line and aircraft list, map repaint, watch list, offset
// regulation, clock, frame-rate statistics). Tests call Timer1Timer directly; the program's
// timer Timer1 only calls it.
#include <array>
#include <cstdint>
#include <memory>

#include "station/DayTime.h"

namespace aerotrace {

class Clock;
class CycleTimer;
class DecodedDataServer;
class DecoderLinkOutlet;
class FrameApply;
class FrameDecoder;
class FrameRing;
class Intake;
class Logs;
class MapView;
class MessageList;
class PlaneTable;
class RawClientOutlet;
class RawDataServer;
class SerialSourceOutlet;
struct Outlets;
struct SelectionState;
struct StationCounters;
struct StationOptions;
struct StatusTexts;

// What the cycle drives and looks after. The cycle is where the receiving side meets the
// rest of the station, so this is most of it; it leaves out what only decoding, the map's
// drawing, the settings or the files use.
struct MainCycleParts {
    Clock& clock;  // held for each cycle, so every frame of one cycle has one time
    StationOptions& options;
    StationCounters& counters;
    SelectionState& selection;  // the hold of the picked aircraft runs down
    StatusTexts& status;
    MessageList& memo1;  // "RAW-data and Info"
    MessageList& memo2;  // "decoded data"
    const Outlets& outlets;
    Logs& logs;  // a step that fails
    FrameRing& ring;
    Intake& intake;
    FrameDecoder& decoder;
    FrameApply& apply;  // the map redraw it asks for waits for the cycle's lines
    PlaneTable& planes;
    MapView& view;  // the repaint
    // Their lines are held over a cycle and sent at its end.
    DecodedDataServer& decodedServer;
    RawDataServer& rawServer;
};

// One entry of the frame-rate history.
struct FrameRateSample {
    int32_t rate = 0;         // frames per minute over the last statistics period
    uint8_t urefOffset = 0;   // comparator offset in mV in force; 0 without a Kestrel
    uint8_t decoderMode = 0;  // Kestrel mode 0..4
    DayTime time = 0;
    int32_t perAircraft = 0;  // frames per minute per active aircraft; 0 with none active
};

// The cycle counters. Each duty runs when its counter exceeds its limit, so its period is
// one cycle more than the limit.
struct CycleTicks {
    int tableTick = 0;         // > 100
    int clockTick = 0;         // > 50
    int watchFlightsTick = 0;  // > 250
    int watchPlaneTick = 0;    // > 250
    int statTick = 0;          // > 1500
    int agcTick = 0;           // > 125, raised only while regulation is on
    int demoTick = 0;          // > 6000, raised only while the RAW-data client is active
};

// The automatic comparator-offset regulation: every 126 cycles one step; frames are counted
// for one step at agcBase + 5 and one at agcBase - 5 in every five steps.
struct AgcRegulation {
    static constexpr int kStep = 5;             // mV above and below the base
    static constexpr int kHighestOffset = 254;  // 255 is the link's "resend the current offset"

    uint8_t agcBase = 0;  // mV
    int agcPhase = 0;
    int64_t agcUpFrames = 0;
    int64_t agcDownFrames = 0;
    int agcRatio = 100;  // percent
};

class MainCycle {
  public:
    static constexpr int kIntervalMs = 16;
    static constexpr int kHistorySize = 1001;
    static constexpr int kTableLimit = 100;
    static constexpr int kPaintLimit = 50;
    static constexpr int kClockLimit = 50;
    static constexpr int kWatchLimit = 250;
    static constexpr int kStatLimit = 1500;
    static constexpr int kAgcLimit = 125;
    static constexpr int kDemoLimit = 6000;
    // Above this many frames per minute the RAW-data listing switches itself off.
    static constexpr int kListingRateLimit = 10000;

    explicit MainCycle(const MainCycleParts& parts);
    ~MainCycle();
    MainCycle(const MainCycle&) = delete;
    MainCycle& operator=(const MainCycle&) = delete;

    // One cycle.
    void Timer1Timer() { runCycle(1); }
    // One cycle that counts for `cycles` cycles: the first after a rest, whose cycles in
    // between would have found nothing to do. Every counter rises by `cycles`.
    void runCycle(int64_t cycles);
    // The cycles from the last one to the first at which a duty is due.
    int64_t cyclesUntilDue() const;
    // A source that was asked to wake the resting cycle has bytes: the next cycle comes on
    // the timer's next tick.
    void inputArrived();
    bool resting() const;

    // The table duty's ageing with the list refresh: every used slot from maxSlot down to
    // 0 is written to the list, then aged. Returns the aircraft silent for less than 11 s.
    int make_Table();

    // One step of the offset regulation.
    void regulationStep();
    // The frame-rate statistics and the data-quality figure.
    void statistics();

    // Switching regulation on ("automatic"): probe around the offset now in force.
    void startRegulation(int currentOffset);

    // Click on Memo1: the RAW-data listing on or off.
    void Memo1Click();

    // Start-up: no samples, statistics period starting now.
    void reset();

    // Timer1: enabled by the decoder link and the RAW-data client, disabled when the
    // communication ends. Interval 0 runs cycles back to back (a replay at full speed).
    void enableTimer1(bool enabled);
    bool timer1Enabled() const { return timer1Enabled_; }
    void setTimer1Interval(int ms);
    int timer1Interval() const { return interval_; }

    // The frame sources and the decoder the cycle drives: the station sets them to its
    // decoder link and RAW-data client; a replay stands in for the port.
    SerialSourceOutlet* serialSource = nullptr;
    DecoderLinkOutlet* decoderLink = nullptr;
    RawClientOutlet* rawClient = nullptr;

    CycleTicks ticks;
    AgcRegulation agc;
    int activePlanes = 0;
    DayTime lastStatTime = 0;
    std::array<FrameRateSample, kHistorySize> frameRateHistory{};
    int frameRateCount = 0;  // index of the next sample
    int64_t cyclesRun = 0;   // cycles that got past the idle check

  private:
    void intakeAndDecode();
    // After a cycle of the timer that found no frame: until the next duty is due the
    // timer leaves its ticks out, if every open source will wake it when bytes arrive.
    void restIfIdle();
    void endRest();
    void tableDuty();
    void clockDuty();
    void sendOffset(int mV);

    MainCycleParts parts_;
    bool timer1Enabled_ = false;
    int interval_ = kIntervalMs;
    std::unique_ptr<CycleTimer> timer1_;
    bool sourcesWaking_ = false;  // the sources were asked to wake the cycle
    bool listEmpty_ = false;      // the last list refresh showed no aircraft
};

}  // namespace aerotrace
