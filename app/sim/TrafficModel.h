#pragma once
// The simulated traffic: N aircraft around a receiver, each sending what its transponder
// sends (extended squitters, acquisition squitters, ACAS replies) and answering the ground
// radars that sweep over it (all-call, surveillance and Comm-B replies). Frames come out in
// time order; the sequence depends only on the configuration and the start time, not on how
// often the model is asked to run on.
#include <cstdint>
#include <queue>
#include <vector>

#include "app/sim/Aircraft.h"
#include "app/sim/Fleet.h"
#include "app/sim/Random.h"
#include "sim/FrameBuilder.h"

namespace aerotrace::sim {

struct SimConfig {
    int aircraft = 50;
    double receiverLat = 51.0, receiverLon = 6.0;
    double rangeNm = 150;
    uint64_t seed = 1;
    double rate = 0;  // frames per second wanted; 0 = the transponders' own rates
};

// A ground radar: Mode S interrogations while its beam sweeps over an aircraft.
struct Radar {
    double lat = 0, lon = 0;
    double periodS = 10;  // one turn of the antenna
    double coverageNm = 200;
    int interrogatorCode = 0;  // II 1..15, or 16 + SI
    bool enhanced = false;     // extracts registers 4,0, 5,0, 6,0; else only 2,0 now and then
    bool seesSurface = false;  // the airport's radar also sees the traffic on the ground
    double phase = 0;          // beam bearing at the start, in turns
};

class TrafficSink {
  public:
    virtual ~TrafficSink() = default;
    virtual void frame(double unixTime, const frames::Frame& frame, uint8_t signal) = 0;
    // Once a second when truth is asked for: every aircraft's state at that time.
    virtual void truth(double unixTime, const std::vector<Aircraft>& aircraft) {
        (void)unixTime;
        (void)aircraft;
    }
};

class TrafficModel {
  public:
    TrafficModel(const SimConfig& config, double startUnix);

    // Sends every frame (and truth second) due before time t to the sink.
    void runUntil(double t, TrafficSink& sink, bool withTruth);

    // Frames per second the transponders send at their own rates, and the factor applied to
    // every rate to reach the rate asked for.
    double naturalRate() const { return naturalRate_; }
    double rateFactor() const { return factor_; }
    int replaced() const { return replaced_; }
    const Airspace& airspace() const { return airspace_; }
    const std::vector<Aircraft>& aircraft() const { return aircraft_; }
    const std::vector<Radar>& radars() const { return radars_; }

  private:
    enum class Kind : uint8_t {
        Position,
        Velocity,
        Identification,
        Status,
        Squitter,
        AirAir,  // the transponder's own
        Sweep,
        Reply,  // a radar's beam arrives; one reply to its interrogations
        Manoeuvre,
        Check,  // the next leg; the range check
    };
    enum class Reply : uint8_t {
        AllCall,
        Altitude,
        Identity,
        Register20Altitude,
        Register20Identity,
        Register40,
        Register50,
        Register60,
    };
    struct Event {
        double time;
        uint64_t order;  // ties keep the order of scheduling
        int32_t slot;
        uint32_t generation;  // of the slot's leg, for Manoeuvre
        Kind kind;
        uint8_t radar;
        Reply reply;
        bool operator>(const Event& o) const {
            return time != o.time ? time > o.time : order > o.order;
        }
    };

    void schedule(double time, int slot, Kind kind, uint8_t radar = 0,
                  Reply reply = Reply::AllCall);
    double interval(Kind kind, const Aircraft& a, double t);
    double nextSweep(const Radar& radar, const Aircraft& a, double t, bool first) const;
    double estimateNaturalRate() const;
    bool radarSees(const Radar& radar, const AircraftState& s, const Aircraft& a) const;

    void process(const Event& e, TrafficSink& sink);
    void transmit(const Event& e, TrafficSink& sink);
    void sweep(const Event& e);
    void reply(const Event& e, TrafficSink& sink);
    void replace(int slot, double t);
    uint8_t signalLevel(const AircraftState& s);

    SimConfig config_;
    double start_;
    Airspace airspace_;
    Random random_;
    Fleet fleet_;
    std::vector<Aircraft> aircraft_;
    std::vector<uint32_t> generation_;
    std::vector<Radar> radars_;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    uint64_t order_ = 0;
    double naturalRate_ = 0;
    double factor_ = 1;
    double nextTruth_;
    int replaced_ = 0;
};

}  // namespace aerotrace::sim
