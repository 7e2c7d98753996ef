/*
 * Moves simulated aircraft along a chain of legs. PlaceAircraft draws the first leg, stateAt works
 * out position, speed and altitude from the leg and the time alone, and NextLeg takes that state
 * as the start of a new leg and draws a manoeuvre for it. The choosing functions read the leg's
 * start values, so these must be set before they are called. The random choices come from the
 * Random passed in, so adding or reordering a draw changes the traffic that follows.
 */
#include "app/sim/Aircraft.h"

#include <algorithm>
#include <cmath>

#include "decode/CprMath.h"

namespace aerotrace::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

double RoundTo(double value, double step) {
    return std::nearbyint(value / step) * step;
}

// The usual speed of an airliner at an altitude: slow low down, cruise speed from FL350.
double AirlinerSpeedAt(double altitudeFt) {
    // Rises evenly from 250 kt at sea level to 460 kt at 35000 ft and stays there above; 10000 ft
    // gives 250 + 60 = 310 kt.
    return 250.0 + std::clamp(altitudeFt, 0.0, 35000.0) / 35000.0 * 210.0;
}

double DistanceToAirport(const Airspace& airspace, double lat, double lon) {
    return cpr::NearDistanceNM(airspace.airportLat, airspace.airportLon, lat, lon);
}

void ChooseAltitudeChange(Aircraft& a, Random& random) {
    Leg& leg = a.leg;
    // A climb or descent can outlast its leg: NextLeg carries the rate over, and no new target is
    // drawn until the old one is reached.
    if (leg.verticalRate != 0) return;  // still climbing or descending
    if (a.kind == AircraftClass::Light) {
        if (!random.chance(0.2)) return;
        leg.targetAltitude = RoundTo(random.between(1500, 9500), 500);
        leg.verticalRate = random.between(300, 800);
    } else {
        const double p = leg.altitude0 < 29000 ? 0.5 : 0.1;
        if (!random.chance(p)) return;
        leg.targetAltitude = random.chance(0.7) ? RoundTo(random.between(30000, 40000), 1000)
                                                : RoundTo(random.between(3000, 12000), 1000);
        leg.verticalRate = random.between(1000, 2500);
    }
    // The rate is drawn as a positive number and gets its sign from the direction. Drawing the
    // altitude the aircraft already has leaves it level.
    if (leg.targetAltitude < leg.altitude0) leg.verticalRate = -leg.verticalRate;
    if (std::fabs(leg.targetAltitude - leg.altitude0) < 1) leg.verticalRate = 0;
}

void ChooseAirborneManoeuvre(Aircraft& a, Random& random) {
    Leg& leg = a.leg;
    const bool light = a.kind == AircraftClass::Light;
    leg.targetSpeedKt = leg.speedKt;
    if (random.chance(light ? 0.5 : 0.3)) {
        // a turn, at the speed the aircraft has
        leg.turnRate = (random.chance(0.5) ? 1 : -1) * random.between(light ? 1.0 : 0.5, 3.0);
        leg.tEnd = leg.t0 + random.between(10, 60);
    } else {
        // straight on, speeding up or slowing down towards the speed of the altitude
        leg.turnRate = 0;
        leg.tEnd = leg.t0 + random.between(30, 180);
        if (light) {
            leg.targetSpeedKt = std::clamp(leg.speedKt + random.between(-5, 5), 85.0, 160.0);
            leg.accelerationKtPerS = 0.5;
        } else {
            const double wanted = AirlinerSpeedAt(leg.altitude0) + random.between(-15, 15);
            // At most 20 kt of change in one leg: from 300 kt with 400 wanted, the target is 320.
            // At 1 kt/s that takes 20 s, which fits into the shortest straight leg of 30 s.
            leg.targetSpeedKt = leg.speedKt + std::clamp(wanted - leg.speedKt, -20.0, 20.0);
            leg.accelerationKtPerS = 1.0;
        }
    }
    ChooseAltitudeChange(a, random);
}

void ChooseSurfaceManoeuvre(Aircraft& a, const Airspace& airspace, Random& random) {
    Leg& leg = a.leg;
    leg.verticalRate = 0;
    leg.turnRate = 0;
    leg.targetSpeedKt = leg.speedKt;
    leg.accelerationKtPerS = 2.0;
    const double away = DistanceToAirport(airspace, leg.lat0, leg.lon0);
    // The exact comparison with zero works because stateAt returns the target speed itself once
    // the braking is over, not a computed sum.
    if (leg.speedKt == 0) {
        if (!random.chance(0.6)) {
            leg.tEnd = leg.t0 + random.between(20, 90);  // stays where it is
            return;
        }
        // Sets off, having turned on the spot (towed out of the stand): back towards the
        // middle of the airport, or along a taxiway (they run along and across the runway,
        // 070/250 degrees).
        const double heading =
            away > 1.0 ? BearingDeg(leg.lat0, leg.lon0, airspace.airportLat, airspace.airportLon) +
                             random.between(-30, 30)
                       : 70.0 + 90.0 * random.below(4) + random.between(-5, 5);
        leg.track0 = cpr::Mod(heading, 360.0);
        leg.targetSpeedKt = random.between(8, 20);
        leg.tEnd = leg.t0 + random.between(15, 60);
        return;
    }
    // Beyond 1 NM it always stops, because only an aircraft setting off from a stop is given a
    // heading back to the airport. A 60 s leg at 20 kt covers about 0.33 NM, so legs ended on time
    // stay inside kAirportAreaNm.
    if (away > 1.0 || random.chance(0.3)) {
        // comes to a stop and waits
        leg.targetSpeedKt = 0;
        // Braking time plus the wait: 16 kt at 2 kt/s needs 8 s, then it stands for 20 to 90 s.
        leg.tEnd = leg.t0 + leg.speedKt / leg.accelerationKtPerS + random.between(20, 90);
    } else if (random.chance(0.5)) {
        // a right-angle turn onto the next taxiway
        leg.turnRate = (random.chance(0.5) ? 1 : -1) * random.between(3, 6);
        // The leg lasts just as long as 90 degrees take: 20 s at 4.5 degrees per second. Ending it
        // late would turn the aircraft too far.
        leg.tEnd = leg.t0 + 90.0 / std::fabs(leg.turnRate);
    } else {
        // The lower limit of 5 kt keeps this branch from stopping the aircraft by chance.
        leg.targetSpeedKt = std::clamp(leg.speedKt + random.between(-4, 4), 5.0, 20.0);
        leg.tEnd = leg.t0 + random.between(10, 40);
    }
}

void ChooseManoeuvre(Aircraft& a, const Airspace& airspace, Random& random) {
    if (a.onGround())
        ChooseSurfaceManoeuvre(a, airspace, random);
    else
        ChooseAirborneManoeuvre(a, random);
}

}  // namespace

void Offset(double lat, double lon, double bearingDeg, double distanceNm, double& outLat,
            double& outLon) {
    // A minute of latitude is one nautical mile, hence the 60. Meridians close up with the cosine
    // of the latitude: at 60 degrees north, 30 NM due east is 30 / (60 * 0.5) = 1 degree of
    // longitude. At the poles the cosine goes to zero and this no longer works.
    outLat = lat + distanceNm * std::cos(bearingDeg * kRad) / 60.0;
    outLon = cpr::NormaliseLongitude(lon + distanceNm * std::sin(bearingDeg * kRad) /
                                               (60.0 * std::cos(lat * kRad)));
}

double BearingDeg(double fromLat, double fromLon, double toLat, double toLon) {
    const double north = toLat - fromLat;
    const double east = cpr::NormaliseLongitude(toLon - fromLon) * std::cos(fromLat * kRad);
    // East comes first in atan2, so the angle counts clockwise from north: due east is 90, and due
    // west, -90, becomes 270.
    return cpr::Mod(std::atan2(east, north) / kRad, 360.0);
}

AircraftState Aircraft::stateAt(double t) const {
    AircraftState s;
    // A time before the leg counts as its start. tEnd is not looked at, so a later time simply
    // carries the same motion on.
    const double dt = std::max(0.0, t - leg.t0);
    const double track = leg.track0 + leg.turnRate * dt;
    const double nmPerSecond = leg.speedKt / 3600.0;
    double north, east;
    s.speedKt = leg.speedKt;
    if (leg.turnRate == 0) {
        // even acceleration to the target speed, then constant speed
        const double change = leg.targetSpeedKt - leg.speedKt;
        const double rate = change < 0 ? -leg.accelerationKtPerS : leg.accelerationKtPerS;
        const double accelerating = change == 0 ? 0 : std::min(dt, change / rate);
        // Start speed over the whole time, plus the gain while accelerating, plus the full gain
        // held afterwards. From 250 to 230 kt at 1 kt/s, after 30 s: 7500 - 200 - 200 = 7100
        // knot-seconds, or 1.97 NM.
        const double knotSeconds = leg.speedKt * dt + 0.5 * rate * accelerating * accelerating +
                                   rate * accelerating * (dt - accelerating);
        s.speedKt = accelerating < dt ? leg.targetSpeedKt : leg.speedKt + rate * accelerating;
        const double distance = knotSeconds / 3600.0;
        north = distance * std::cos(leg.track0 * kRad);
        east = distance * std::sin(leg.track0 * kRad);
    } else {
        // a circle of radius v / omega
        const double radius = nmPerSecond / (leg.turnRate * kRad);
        north = radius * (std::sin(track * kRad) - std::sin(leg.track0 * kRad));
        east = radius * (std::cos(leg.track0 * kRad) - std::cos(track * kRad));
    }
    s.latitude = leg.lat0 + north / 60.0;
    s.longitude = cpr::NormaliseLongitude(leg.lon0 + east / (60.0 * std::cos(leg.lat0 * kRad)));
    s.trackDeg = cpr::Mod(track, 360.0);
    s.turnRate = leg.turnRate;
    s.altitude = leg.altitude0;
    s.verticalRate = leg.verticalRate;
    if (leg.verticalRate != 0) {
        s.altitude = leg.altitude0 + leg.verticalRate * dt / 60.0;
        // From 10000 ft at 1500 ft/min towards 12000, 100 s give 12500, which is past the target:
        // the state is then 12000 ft and level.
        const bool reached = leg.verticalRate > 0 ? s.altitude >= leg.targetAltitude
                                                  : s.altitude <= leg.targetAltitude;
        if (reached) {
            s.altitude = leg.targetAltitude;
            s.verticalRate = 0;
        }
    }
    return s;
}

void PlaceAircraft(Aircraft& a, const Airspace& airspace, double t, bool atEdge, Random& random) {
    Leg& leg = a.leg;
    // Clears whatever an earlier leg left behind. The kind must be set before this call, as it
    // decides everything drawn below.
    leg = Leg{};
    leg.t0 = t;
    a.oddNext = random.chance(0.5);
    a.sweeps = 0;
    if (a.onGround()) {
        Offset(airspace.airportLat, airspace.airportLon, random.between(0, 360),
               random.between(0, 1.0), leg.lat0, leg.lon0);
        leg.altitude0 = leg.targetAltitude = airspace.airportElevationFt;
        leg.track0 = RoundTo(random.between(0, 360), 1);
        // The speed is still zero from the reset, so surface traffic begins parked and either
        // waits or sets off.
        ChooseSurfaceManoeuvre(a, airspace, random);
        return;
    }

    const double bearing = random.between(0, 360);
    // The square root spreads the aircraft evenly over the area; a plain uniform distance would
    // crowd them around the receiver. With a range of 150 NM, a draw of 0.25 gives 142.5 * 0.5 =
    // 71 NM.
    const double distance =
        atEdge ? airspace.rangeNm * 0.98 : airspace.rangeNm * 0.95 * std::sqrt(random.uniform());
    Offset(airspace.receiverLat, airspace.receiverLon, bearing, distance, leg.lat0, leg.lon0);
    // Entering traffic heads for the receiver, give or take 60 degrees: placed due east at bearing
    // 90, it flies a track between 210 and 330.
    leg.track0 = atEdge ? cpr::Mod(bearing + 180.0 + random.between(-60, 60), 360.0)
                        : random.between(0, 360);
    if (a.kind == AircraftClass::Light) {
        leg.altitude0 = RoundTo(random.between(1500, 8500), 500);
        leg.speedKt = random.between(90, 150);
    } else if (random.chance(0.65)) {
        leg.altitude0 = RoundTo(random.between(30000, 40000), 1000);
        leg.speedKt = AirlinerSpeedAt(leg.altitude0) + random.between(-20, 20);
    } else {
        // climbing out or coming down
        leg.altitude0 = RoundTo(random.between(4000, 28000), 100);
        leg.speedKt = AirlinerSpeedAt(leg.altitude0) + random.between(-20, 20);
        leg.targetAltitude = random.chance(0.5) ? RoundTo(random.between(30000, 40000), 1000)
                                                : RoundTo(random.between(3000, 8000), 1000);
        leg.verticalRate = random.between(1000, 2500);
        if (leg.targetAltitude < leg.altitude0) leg.verticalRate = -leg.verticalRate;
    }
    if (leg.verticalRate == 0) leg.targetAltitude = leg.altitude0;
    // An aircraft already climbing or descending keeps its target here; a level one may be given a
    // new altitude at once.
    ChooseAirborneManoeuvre(a, random);
}

void NextLeg(Aircraft& a, const Airspace& airspace, double t, Random& random) {
    // Taken before the leg is touched, since stateAt reads the very fields overwritten below.
    // Starting from this state keeps position, altitude and speed free of jumps between legs.
    const AircraftState s = a.stateAt(t);
    Leg& leg = a.leg;
    leg.t0 = t;
    leg.lat0 = s.latitude;
    leg.lon0 = s.longitude;
    leg.altitude0 = s.altitude;
    leg.track0 = s.trackDeg;
    leg.speedKt = s.speedKt;
    leg.verticalRate = s.verticalRate;
    if (leg.verticalRate == 0) leg.targetAltitude = leg.altitude0;
    ChooseManoeuvre(a, airspace, random);
}

}  // namespace aerotrace::sim
