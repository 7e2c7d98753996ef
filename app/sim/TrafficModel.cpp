/*
 * Simulates aircraft and the radars that question them as one queue of timed events, and hands the
 * frames to a sink. The constructor places radars and aircraft and queues the first events;
 * runUntil takes them out in time order, and process carries each one out, mostly queueing its
 * successor. Transmit builds the frames an aircraft sends unasked, while sweep plans the answers
 * to a radar, which reply builds milliseconds later. Everything draws on one random generator, so
 * even the order of the draws decides what traffic a seed gives.
 */
#include "app/sim/TrafficModel.h"

#include <algorithm>
#include <cmath>

#include "decode/CprMath.h"

namespace aerotrace::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kCheckSeconds = 10;  // how often an aircraft is checked for leaving the range
constexpr double kStandardPressureHpa = 1013.25;

// The standard atmosphere at a pressure altitude: temperature ratio and density ratio.
void Atmosphere(double altitudeFt, double& theta, double& sigma) {
    constexpr double kTropopauseFt = 36089;
    if (altitudeFt < kTropopauseFt) {
        theta = 1.0 - 6.8756e-6 * altitudeFt;
        sigma = std::pow(theta, 4.2559);
    } else {
        // Above the tropopause the temperature stays constant and the density falls exponentially.
        // The branches meet at 36089 ft, where the lower one gives 1 - 0.2481 = 0.7519 and a
        // density ratio of about 0.297; change the constants together or the values will jump
        // there.
        theta = 0.7519;
        sigma = 0.2971 * std::exp(-(altitudeFt - kTropopauseFt) / 20806.0);
    }
}

// Bank angle of a coordinated turn: tan(roll) = omega * v / g.
double RollDeg(double speedKt, double turnRateDegPerS) {
    const double metresPerSecond = speedKt * 1852.0 / 3600.0;
    // The roll takes the sign of the turn rate. At 450 kt (231.5 m/s) and 1.5 degrees per second
    // the tangent is about 0.62 and the bank about 32 degrees.
    return std::atan(turnRateDegPerS * kRad * metresPerSecond / 9.80665) / kRad;
}

// Reply information of an ACAS acquisition reply: 8 + the class of the maximum airspeed.
int MaximumAirspeedClass(double speedKt) {
    // The limits belong to the lower class: exactly 300 kt gives 11, anything above it up to 600
    // gives 12.
    if (speedKt <= 75) return 9;
    if (speedKt <= 150) return 10;
    if (speedKt <= 300) return 11;
    if (speedKt <= 600) return 12;
    return 13;
}

}  // namespace

// The order of the steps matters: the rate is estimated from aircraft already placed, and factor_
// must be set before the first events are queued, because interval and nextSweep divide by it. The
// fleet keeps a reference to random_, so identities draw on the same sequence as the rest.
TrafficModel::TrafficModel(const SimConfig& config, double startUnix)
    : config_(config),
      start_(startUnix),
      random_(config.seed),
      fleet_(random_),
      nextTruth_(startUnix) {
    airspace_.receiverLat = config.receiverLat;
    airspace_.receiverLon = config.receiverLon;
    airspace_.rangeNm = config.rangeNm;
    // A third of the range keeps the airport inside a small traffic area: a range of 15 NM puts it
    // 5 NM out instead of 12.
    Offset(config.receiverLat, config.receiverLon, 45.0, std::min(12.0, config.rangeNm / 3.0),
           airspace_.airportLat, airspace_.airportLon);

    // The airport's approach radar, an en-route radar and a long-range one of the older kind.
    Radar approach;
    approach.lat = airspace_.airportLat;
    approach.lon = airspace_.airportLon;
    approach.periodS = 4.8;
    approach.coverageNm = 80;
    approach.interrogatorCode = 7;  // II 7
    approach.enhanced = true;
    approach.seesSurface = true;
    Radar enRoute;
    Offset(config.receiverLat, config.receiverLon, 270.0, 50.0, enRoute.lat, enRoute.lon);
    enRoute.periodS = 10.0;
    enRoute.coverageNm = 220;
    enRoute.interrogatorCode = 16 + 20;  // SI 20
    enRoute.enhanced = true;
    Radar longRange;
    Offset(config.receiverLat, config.receiverLon, 150.0, 70.0, longRange.lat, longRange.lon);
    longRange.periodS = 12.0;
    longRange.coverageNm = 220;
    longRange.interrogatorCode = 11;  // II 11
    radars_ = {approach, enRoute, longRange};
    for (Radar& r : radars_) r.phase = random_.uniform();

    const int n = std::max(0, config.aircraft);
    // The slots go to surface traffic first, then light aircraft, then airliners: 50 aircraft give
    // 4, 6 and 40. From four aircraft on, at least one is on the ground; fewer than four are all
    // airliners.
    const int surface = n >= 4 ? std::max(1, n / 12) : 0;
    const int light = n / 8;
    aircraft_.resize(std::size_t(n));
    // Must be sized before the first call of schedule, which reads the slot's generation.
    generation_.assign(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        Aircraft& a = aircraft_[std::size_t(i)];
        a.kind = i < surface           ? AircraftClass::Surface
                 : i < surface + light ? AircraftClass::Light
                                       : AircraftClass::Airliner;
        a.id = fleet_.make(a.kind);
        PlaceAircraft(a, airspace_, start_, false, random_);
    }

    naturalRate_ = estimateNaturalRate();
    // A natural rate of 200 frames per second and a wanted 400 give a factor of 2, which halves
    // the intervals. Without aircraft the rate is 0 and the division is skipped.
    if (config.rate > 0 && naturalRate_ > 0) factor_ = config.rate / naturalRate_;

    for (int i = 0; i < n; ++i) {
        const Aircraft& a = aircraft_[std::size_t(i)];
        // A random part of the first interval spreads the aircraft out, so they do not all send at
        // the start. Every slot gets all the kinds, even those its aircraft does not send;
        // transmit drops these, so a new aircraft in the slot needs no new chains.
        for (Kind kind : {Kind::Position, Kind::Velocity, Kind::Identification, Kind::Status,
                          Kind::Squitter, Kind::AirAir})
            schedule(start_ + random_.uniform() * interval(kind, a, start_), i, kind);
        schedule(a.leg.tEnd, i, Kind::Manoeuvre);
        schedule(start_ + random_.uniform() * kCheckSeconds, i, Kind::Check);
        for (std::size_t r = 0; r < radars_.size(); ++r)
            schedule(nextSweep(radars_[r], a, start_, true), i, Kind::Sweep, uint8_t(r));
    }
}

void TrafficModel::schedule(double time, int slot, Kind kind, uint8_t radar, Reply reply) {
    events_.push(Event{time, order_++, slot, generation_[std::size_t(slot)], kind, radar, reply});
}

double TrafficModel::interval(Kind kind, const Aircraft& a, double t) {
    double seconds = 1;
    switch (kind) {
        case Kind::Position:
            // on the ground a standing aircraft reports its position at the low rate
            seconds = a.onGround() && a.stateAt(t).speedKt == 0 ? random_.between(4.8, 5.2)
                                                                : random_.between(0.4, 0.6);
            break;
        case Kind::Velocity:
            seconds = random_.between(0.4, 0.6);
            break;
        case Kind::Identification:
            seconds = random_.between(4.8, 5.2);
            break;
        case Kind::Status:
            seconds = random_.between(2.4, 2.6);
            break;
        case Kind::Squitter:
            seconds = random_.between(0.8, 1.2);
            break;
        case Kind::AirAir:
            seconds = random_.between(1.0, 3.0);
            break;
        default:
            break;
    }
    // With a factor of 2 a position follows after 0.2 to 0.3 s instead of 0.4 to 0.6. Each call
    // draws a new random number, so two calls for the same event differ.
    return seconds / factor_;
}

double TrafficModel::estimateNaturalRate() const {
    double rate = 0;
    for (const Aircraft& a : aircraft_) {
        const bool ground = a.onGround();
        // These rates are the inverse of the mean intervals in interval, so a change there belongs
        // here too.
        rate += 1.0;               // acquisition squitters
        if (!ground) rate += 0.5;  // ACAS replies
        // An airborne aircraft comes to 4.6 frames per second here. On the ground the 1.0 for
        // positions lies between the 0.2 of a standing aircraft and the 2.0 of a moving one.
        if (a.id.adsb) rate += ground ? 1.0 + 0.2 + 0.4 : 2.0 + 2.0 + 0.2 + 0.4;
        const AircraftState s = a.stateAt(start_);
        // Follows the plan in sweep: 0.2 all-call replies, then 4 replies and one more in five
        // sweeps, or 2 and one more in three. An enhanced radar with a period of 4.8 s thus adds
        // 4.4 / 4.8 = 0.92 frames per second.
        for (const Radar& r : radars_)
            if (radarSees(r, s, a))
                rate += (0.2 + (r.enhanced ? 4.0 + 0.2 : 2.0 + 1.0 / 3.0)) / r.periodS;
    }
    return rate;
}

bool TrafficModel::radarSees(const Radar& radar, const AircraftState& s, const Aircraft& a) const {
    if (a.onGround() && !radar.seesSurface) return false;
    return cpr::NearDistanceNM(radar.lat, radar.lon, s.latitude, s.longitude) <= radar.coverageNm;
}

double TrafficModel::nextSweep(const Radar& radar, const Aircraft& a, double t, bool first) const {
    // The beam points at bearing (phase + turns since the start) * 360; the next sweep is the
    // next time it points at the aircraft, at least half a turn after this one.
    const double period = radar.periodS / factor_;
    const AircraftState s = a.stateAt(t);
    const double bearing = BearingDeg(radar.lat, radar.lon, s.latitude, s.longitude) / 360.0;
    const double turns = (t - start_) / period + radar.phase;
    // With a period of 10 s, phase 0.25, t 3 s after the start and a bearing of 90 degrees, turns
    // is 0.55 and at begins at 0.25. The loop raises it to 1.25, which gives start_ + 10 s. After
    // a sweep, the half-turn margin keeps rounding or the aircraft's own movement from yielding
    // the same pass again.
    double at = std::floor(turns) + bearing;
    while (first ? at < turns : at <= turns + 0.5) at += 1.0;
    return start_ + (at - radar.phase) * period;
}

void TrafficModel::runUntil(double t, TrafficSink& sink, bool withTruth) {
    // Events at exactly t stay queued for the next call, so successive calls neither skip nor
    // repeat one.
    while (!events_.empty() && events_.top().time < t) {
        const Event e = events_.top();
        // Truth due by the event's time goes out first, because the event may replace the aircraft
        // or start a new leg.
        if (withTruth)
            for (; nextTruth_ <= e.time; nextTruth_ += 1.0) sink.truth(nextTruth_, aircraft_);
        events_.pop();
        process(e, sink);
    }
    // The seconds after the last event that was due. One at exactly t is left to a later call,
    // like the events.
    if (withTruth)
        for (; nextTruth_ < t; nextTruth_ += 1.0) sink.truth(nextTruth_, aircraft_);
}

void TrafficModel::process(const Event& e, TrafficSink& sink) {
    Aircraft& a = aircraft_[std::size_t(e.slot)];
    switch (e.kind) {
        case Kind::Sweep:
            sweep(e);
            return;
        case Kind::Reply:
            reply(e, sink);
            return;
        case Kind::Manoeuvre:
            // The periodic chains belong to the slot and carry on with its new aircraft. A
            // manoeuvre ends the leg of one particular aircraft, and replace has already queued
            // the one for the new leg; running both would double the chain.
            if (e.generation != generation_[std::size_t(e.slot)]) return;  // replaced since
            NextLeg(a, airspace_, e.time, random_);
            schedule(a.leg.tEnd, e.slot, Kind::Manoeuvre);
            return;
        case Kind::Check: {
            if (!a.onGround()) {
                const AircraftState s = a.stateAt(e.time);
                if (cpr::NearDistanceNM(airspace_.receiverLat, airspace_.receiverLon, s.latitude,
                                        s.longitude) > airspace_.rangeNm)
                    replace(e.slot, e.time);
            }
            // Not divided by factor_: a check sends nothing, so the frame rate has no bearing on
            // it.
            schedule(e.time + kCheckSeconds, e.slot, Kind::Check);
            return;
        }
        default:
            transmit(e, sink);
            // Queued even when transmit sent nothing, as the chain would otherwise end for good.
            schedule(e.time + interval(e.kind, a, e.time), e.slot, e.kind);
            return;
    }
}

void TrafficModel::replace(int slot, double t) {
    Aircraft& a = aircraft_[std::size_t(slot)];
    // The new aircraft keeps the kind of the old one, so the mix of traffic stays the same.
    a.id = fleet_.make(a.kind);
    PlaceAircraft(a, airspace_, t, true, random_);
    // Must come before schedule, which stamps the new manoeuvre with this number; the old
    // aircraft's pending one then no longer matches.
    ++generation_[std::size_t(slot)];
    schedule(a.leg.tEnd, slot, Kind::Manoeuvre);
    ++replaced_;
}

uint8_t TrafficModel::signalLevel(const AircraftState& s) {
    const double distance =
        cpr::NearDistanceNM(airspace_.receiverLat, airspace_.receiverLon, s.latitude, s.longitude);
    // Falls in a straight line with distance: about 155 at half the range, and 55 at its edge and
    // beyond, give or take 8.
    const double level =
        255.0 - 200.0 * std::min(1.0, distance / airspace_.rangeNm) + random_.between(-8, 8);
    // Close to the receiver the random part can exceed 255, which would not fit the byte.
    return uint8_t(std::clamp(level, 8.0, 255.0));
}

void TrafficModel::transmit(const Event& e, TrafficSink& sink) {
    Aircraft& a = aircraft_[std::size_t(e.slot)];
    const Identity& id = a.id;
    const bool ground = a.onGround();
    const int ca = ground ? 4 : 5;  // level 2 transponder, on the ground / airborne
    if (!id.adsb && e.kind != Kind::Squitter && e.kind != Kind::AirAir) return;
    if (ground && (e.kind == Kind::Velocity || e.kind == Kind::AirAir)) return;

    const AircraftState s = a.stateAt(e.time);
    frames::Frame frame;
    switch (e.kind) {
        case Kind::Position: {
            const frames::Field56 me =
                ground ? frames::SurfacePositionMe(id.positionTypeCode, s.speedKt, s.trackDeg,
                                                   s.latitude, s.longitude, a.oddNext)
                       : frames::AirbornePositionMe(id.positionTypeCode, s.altitude, s.latitude,
                                                    s.longitude, a.oddNext);
            // Flipped only after the message is built. Receivers need an even and an odd position
            // to work out where an aircraft is, so the two forms take turns.
            a.oddNext = !a.oddNext;
            frame = frames::ExtendedSquitter(id.address, ca, me);
            break;
        }
        case Kind::Velocity:
            // The message takes the speed as east and north parts: 400 kt on track 90 is 400 east
            // and 0 north.
            frame = frames::ExtendedSquitter(
                id.address, ca,
                frames::AirborneVelocityMe(s.speedKt * std::sin(s.trackDeg * kRad),
                                           s.speedKt * std::cos(s.trackDeg * kRad),
                                           s.verticalRate));
            break;
        case Kind::Identification:
            frame = frames::ExtendedSquitter(id.address, ca,
                                             frames::IdentificationMe(4, id.category, id.ident));
            break;
        case Kind::Status:
            frame = frames::ExtendedSquitter(id.address, ca, frames::OperationalStatusMe(ground));
            break;
        case Kind::Squitter:
            // Code 0 marks a squitter sent unasked; an answer to a radar's all-call carries that
            // radar's code instead.
            frame = frames::AllCallReply(id.address, ca, 0);
            break;
        case Kind::AirAir: {
            int ri = 0;  // no ACAS
            // About one reply in five gives the airspeed class, such as 12 at 450 kt; the others
            // give 3.
            if (id.acas) ri = random_.chance(0.2) ? MaximumAirspeedClass(s.speedKt) : 3;
            frame = frames::ShortAirAirReply(id.address, false, ri, s.altitude);
            break;
        }
        default:
            return;
    }
    sink.frame(e.time, frame, signalLevel(s));
}

void TrafficModel::sweep(const Event& e) {
    Aircraft& a = aircraft_[std::size_t(e.slot)];
    const Radar& radar = radars_[e.radar];
    if (radarSees(radar, a.stateAt(e.time), a)) {
        ++a.sweeps;
        // Six is the most one sweep can plan: an all-call, four fixed replies and the register 20
        // one. Another reply needs a larger array.
        Reply plan[6];
        int n = 0;
        // an all-call reply now and then: acquisition, or the lockout has run out
        if (random_.chance(0.2)) plan[n++] = Reply::AllCall;
        if (radar.enhanced) {
            plan[n++] = Reply::Register40;
            plan[n++] = Reply::Register60;
            plan[n++] = Reply::Register50;
            plan[n++] = Reply::Identity;
            // The counter is shared by all radars that see the aircraft, so one radar gets this
            // reply in a fifth of its sweeps on average, not at every fifth exactly.
            if (a.sweeps % 5 == 0) plan[n++] = Reply::Register20Identity;
        } else {
            plan[n++] = Reply::Altitude;
            plan[n++] = Reply::Identity;
            if (a.sweeps % 3 == 0) plan[n++] = Reply::Register20Altitude;
        }
        // the roll-calls of one beam dwell, a few milliseconds apart
        double at = e.time;
        for (int i = 0; i < n; ++i) {
            // At the normal rate six replies take 12 to 36 ms. A higher rate packs them closer, in
            // step with the shorter turn, but a lower one does not stretch them.
            at += random_.between(0.002, 0.006) / std::max(1.0, factor_);
            schedule(at, e.slot, Kind::Reply, e.radar, plan[i]);
        }
    }
    // Queued even when the radar does not see the aircraft, so that it can pick it up once it
    // comes into coverage.
    schedule(nextSweep(radar, a, e.time, false), e.slot, Kind::Sweep, e.radar);
}

void TrafficModel::reply(const Event& e, TrafficSink& sink) {
    const Aircraft& a = aircraft_[std::size_t(e.slot)];
    const Identity& id = a.id;
    const Radar& radar = radars_[e.radar];
    const AircraftState s = a.stateAt(e.time);
    const int fs = a.onGround() ? 1 : 0;  // flight status: airborne or on the ground
    const int ca = a.onGround() ? 4 : 5;
    double theta, sigma;
    Atmosphere(s.altitude, theta, sigma);
    const double trueAirspeed = s.speedKt;  // no wind
    using namespace frames;
    Frame frame;
    switch (e.reply) {
        case Reply::AllCall:
            frame = AllCallReply(id.address, ca, radar.interrogatorCode);
            break;
        case Reply::Altitude:
            frame = AltitudeReply(id.address, fs, 0, 0, s.altitude);
            break;
        case Reply::Identity:
            frame = IdentityReply(id.address, fs, 0, 0, id.modeA);
            break;
        case Reply::Register20Altitude:
            frame = CommBAltitudeReply(id.address, fs, 0, 0, s.altitude,
                                       IdentificationRegister(id.ident));
            break;
        case Reply::Register20Identity:
            frame = CommBIdentityReply(id.address, fs, 0, 0, id.modeA,
                                       IdentificationRegister(id.ident));
            break;
        case Reply::Register40:
            // The target is rounded to whole hundreds of feet: 35040 becomes 35000.
            frame = CommBAltitudeReply(
                id.address, fs, 0, 0, s.altitude,
                SelectedVerticalIntentionRegister(std::nearbyint(a.leg.targetAltitude / 100) * 100,
                                                  kStandardPressureHpa));
            break;
        case Reply::Register50:
            frame =
                CommBIdentityReply(id.address, fs, 0, 0, id.modeA,
                                   TrackAndTurnRegister(RollDeg(s.speedKt, s.turnRate), s.trackDeg,
                                                        s.speedKt, s.turnRate, trueAirspeed));
            break;
        case Reply::Register60:
            // Without wind the track also serves as the heading. The root of the density ratio
            // turns true into equivalent airspeed, and 661.47 kt is the speed of sound at sea
            // level, scaled by the root of the temperature ratio: 450 kt at 35000 ft gives about
            // 250 kt and Mach 0.78.
            frame = CommBAltitudeReply(
                id.address, fs, 0, 0, s.altitude,
                HeadingAndSpeedRegister(s.trackDeg, trueAirspeed * std::sqrt(sigma),
                                        trueAirspeed / (661.47 * std::sqrt(theta)), s.verticalRate,
                                        s.verticalRate));
            break;
    }
    sink.frame(e.time, frame, signalLevel(s));
}

}  // namespace aerotrace::sim
