#pragma once
// One simulated aircraft: who it is (address, ident, squawk, equipment) and how it moves.
// Its motion is a chain of legs of constant speed, turn rate and vertical rate; the state at
// any time follows from the current leg alone, so asking for it never changes the traffic.
#include <cstdint>
#include <string>

#include "app/sim/Random.h"

namespace aerotrace::sim {

enum class AircraftClass { Airliner, Light, Surface };

struct Identity {
    uint32_t address = 0;
    std::string ident;          // up to 8 characters, no trailing blanks
    int modeA = 0;              // squawk, 0..07777
    int category = 3;           // emitter category of set A (1 light, 3 large, 5 heavy)
    bool adsb = true;           // sends extended squitters; false: Mode S replies and DF11 only
    bool acas = true;           // ACAS fitted: reply information 3 in DF0
    int positionTypeCode = 11;  // 9..18 airborne, 5..8 on the surface
};

// One piece of flight from t0 until tEnd: a turn at constant speed and rate, or a straight
// line along which the speed may change evenly to a new one; the vertical rate holds until
// the target altitude.
struct Leg {
    double t0 = 0, tEnd = 0;
    double lat0 = 0, lon0 = 0;  // degrees
    double altitude0 = 0;       // ft
    double track0 = 0;          // degrees clockwise from true north
    double speedKt = 0;         // at t0
    double targetSpeedKt = 0;   // straight legs: reached at accelerationKtPerS
    double accelerationKtPerS = 1;
    double turnRate = 0;      // degrees per second, positive to the right; speed constant
    double verticalRate = 0;  // ft/min; stops at targetAltitude
    double targetAltitude = 0;
};

struct AircraftState {
    double latitude = 0, longitude = 0;  // degrees
    double altitude = 0;                 // ft
    double speedKt = 0;
    double trackDeg = 0;      // 0..360
    double turnRate = 0;      // degrees per second
    double verticalRate = 0;  // ft/min, 0 once level
};

// Where the traffic lives: the receiver, the range, and the airport with surface traffic.
struct Airspace {
    double receiverLat = 51.0, receiverLon = 6.0;
    double rangeNm = 150;
    double airportLat = 0, airportLon = 0;
    double airportElevationFt = 300;
    static constexpr double kAirportAreaNm = 1.5;  // surface traffic stays this near
};

struct Aircraft {
    AircraftClass kind = AircraftClass::Airliner;
    Identity id;
    Leg leg;
    bool oddNext = false;  // format of the next position squitter
    int sweeps = 0;        // radar sweeps answered, for the replies sent every few sweeps

    bool onGround() const { return kind == AircraftClass::Surface; }
    AircraftState stateAt(double t) const;
};

// A point at distance and bearing from another (flat earth, fine within a few hundred NM).
void Offset(double lat, double lon, double bearingDeg, double distanceNm, double& outLat,
            double& outLon);
double BearingDeg(double fromLat, double fromLon, double toLat, double toLon);

// Starts the aircraft's first leg at time t: anywhere within range (on the airport for
// surface traffic), or, when atEdge, entering at the edge of the range towards the inside.
void PlaceAircraft(Aircraft& aircraft, const Airspace& airspace, double t, bool atEdge,
                   Random& random);
// Ends the current leg at time t and starts the next: straight on, a turn, a climb or
// descent; on the ground a stop or a stretch of taxiing that stays near the airport.
void NextLeg(Aircraft& aircraft, const Airspace& airspace, double t, Random& random);

}  // namespace aerotrace::sim
