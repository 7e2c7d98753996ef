/*
 * Stores aircraft tracks, predicts where each aircraft is now, and measures its distance and
 * bearing from the receiver, which feed the range statistics. Positions come in through
 * AppendTrackPoint; guesposition goes over the used slots, predicting and then measuring each,
 * with one projection for the whole pass. Plane records hold latitude and longitude in degrees but
 * map points hold them in radians, so values are converted between the two. Trigonometric results
 * are cached per slot and shared by both steps.
 */
#include "tracking/Tracks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "map/MapView.h"
#include "map/Projection.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kKilometresPerDegree = 111.0;
constexpr double kHoursPerDay = 24.0;
}  // namespace

int RangeStats::sectorOf(double bearing) {
    // Westerly bearings arrive negative: -90 degrees becomes 270 and falls in sector 54, while
    // -0.4 rounds to 0 and stays in sector 0.
    int64_t degrees = roundEven(bearing / kRadiansPerDegree);
    if (degrees < 0) degrees += 360;
    // Bearings come from atan2, so this holds 0..359; the clamp keeps a stray value in the
    // table.
    return int(std::clamp<int64_t>(degrees / 5, 0, kRangeSectors - 1));
}

int RangeStats::bandOf(int32_t altitudeFeet) {
    return std::clamp(altitudeFeet / 10000, 0, kRangeBands - 1);
}

// The view is built before the tracks, so its receiver position is already there.
Tracks::Tracks(const TracksParts& parts) : parts_(parts) {
    resetRangeStatistics(parts_.view.ReceiverPosition);
}

void Tracks::resetRangeStatistics(const MapPoint& receiver) {
    // From 0 km any greater distance takes the maximum; the 200 km start keeps positions at 200 km
    // or beyond out of the minimum.
    for (int i = 0; i < kRangeEntries; ++i) {
        range.maximum[i] = {kRangeMaximumStart, receiver};
        range.minimum[i] = {kRangeMinimumStart, receiver};
    }
}

void Tracks::projectRangeStatistics(const Projection& projection) {
    for (int i = 0; i < kRangeEntries; ++i) {
        projection.movepunkt(range.maximum[i].point);
        projection.movepunkt(range.minimum[i].point);
    }
}

void Tracks::AppendTrackPoint(int slot, double latitude, double longitude, int32_t altitude,
                              DayTime frameTime) {
    if (slot < 0 || slot >= parts_.planes.capacity()) return;
    PlaneRecord& plane = parts_.planes[slot];
    // A full block makes way for one twice the size, up to the 512 points of a full track.
    if (plane.trackLast + 1 >= plane.trackCapacity && plane.trackCapacity < kTrackPoints &&
        !parts_.planes.reserveTrack(slot, plane.trackLast + 2))
        return;

    if (plane.trackLast >= kTrackCompressAt) {
        // Keep point 0 and every even point: the whole time span at half the density.
        const int last = std::min(plane.trackLast, kTrackPoints - 1);
        // With last = 511, half is 255: points 0, 2, ... 510 move down to 0..255 and the new point
        // goes to index 256. Copying in place works because the source 2 * i lies ahead of every
        // target written so far.
        const int half = last / 2;
        for (int i = 1; i <= half; ++i) plane.track[i] = plane.track[2 * i];
        plane.trackLast = half + 1;
        parts_.memo1.add("Compress Track " + std::to_string(slot));
    } else {
        ++plane.trackLast;
    }

    TrackPoint& point = plane.track[plane.trackLast];
    // A block from the pool may still hold earlier contents, so the point is reset before its
    // fields are filled.
    point = TrackPoint();
    point.latitude = latitude * kRadiansPerDegree;
    point.longitude = longitude * kRadiansPerDegree;
    sincos(point);
    point.setAltitude(altitude);
    point.setPayloadTime(frameTime);
    parts_.view.movepunkt(point);
}

double Tracks::cosLatitude(double latitudeDeg, SlotTrig& trig) {
    return trig.cosLatitude.get({latitudeDeg},
                                [&] { return std::cos(latitudeDeg * kRadiansPerDegree); });
}

void Tracks::predict(int slot, const Projection& projection, SlotTrig& trig) {
    PlaneRecord& plane = parts_.planes[slot];
    MapPoint& predicted = plane.predicted;
    // Zero speed, an unknown heading or a zero time leaves nothing to extrapolate from; the other
    // branch then clears and hides the prediction.
    if (plane.speed != 0 && plane.heading != kUnknownHeading && plane.lastPositionTime != 0) {
        const DayTime now = parts_.clock.now();
        const double hours = (now - plane.lastPositionTime) * kHoursPerDay;
        const double distanceNM = hours * plane.speed;
        const SinCos& heading = trig.heading.get({plane.heading}, [&] {
            return SinCos{std::sin(plane.heading), std::cos(plane.heading)};
        });
        // One degree of arc is 60 nautical miles.
        const double northDeg = heading.cos * distanceNM / 60;
        const double eastDeg = heading.sin * distanceNM / 60 / cosLatitude(plane.latitude, trig);
        predicted.latitude = (plane.latitude + northDeg) * kRadiansPerDegree;
        predicted.longitude = (plane.longitude + eastDeg) * kRadiansPerDegree;
        sincos(predicted);
        // The vertical rate is per minute, so -1200 over 1/120 hour is -600 ft; from 500 ft the
        // result is held at 0.
        const int64_t climb = roundEven(plane.verticalRate * hours * 60);
        predicted.setAltitude(int32_t(std::max<int64_t>(plane.altitude + climb, 0)));
        projection.movepunkt(predicted);
        predicted.setPayloadTime(now);
    } else {
        predicted.latitude = 0;
        predicted.longitude = 0;
        sincos(predicted);
        predicted.setAltitude(0);
        predicted.visible = false;
        predicted.setPayloadTime(0);
    }
}

void Tracks::measure(int slot, const Projection& projection, SlotTrig& trig) {
    PlaneRecord& plane = parts_.planes[slot];
    // A zero in either coordinate counts as no position: distance and bearing keep their values
    // and no range entry changes.
    if (plane.latitude == 0 || plane.longitude == 0) return;
    const MapPoint& receiver = parts_.view.ReceiverPosition;
    const DistanceBearing& measured = trig.measured.get(
        {plane.latitude, plane.longitude, receiver.latitude, receiver.longitude}, [&] {
            // A flat approximation, good enough within the range of a receiver.
            const double dn = plane.latitude - receiver.latitude / kRadiansPerDegree;
            // The longitude difference the short way round, so an aircraft across the 180th
            // meridian from the receiver is near it, not half the globe away.
            double dLon = plane.longitude - receiver.longitude / kRadiansPerDegree;
            // Aircraft at 179 and receiver at -179 give 358, less 360 * floor(538 / 360), which is
            // -2.
            dLon -= 360 * std::floor((dLon + 180) / 360);
            const double de = cosLatitude(plane.latitude, trig) * dLon;
            return DistanceBearing{std::sqrt(dn * dn + de * de) * kKilometresPerDegree,
                                   std::atan2(de, dn)};
        });
    plane.distance = measured.distance;
    plane.bearing = measured.bearing;

    if (!parts_.view.options.maximumRange || plane.positionQuality < 2) return;
    const int entry = RangeStats::entryIndex(RangeStats::sectorOf(plane.bearing),
                                             RangeStats::bandOf(plane.altitude));
    auto record = [&](RangeEntry& e) {
        e.range = plane.distance;
        e.point = MapPoint();
        e.point.latitude = plane.latitude * kRadiansPerDegree;
        e.point.longitude = plane.longitude * kRadiansPerDegree;
        sincos(e.point);
        e.point.setAltitude(plane.altitude);
        projection.movepunkt(e.point);
    };
    // The two tests are independent and strict: a first position at 120 km fills both entries, one
    // at 250 km the maximum alone, and an equal distance leaves the older entry.
    if (plane.distance > range.maximum[entry].range) record(range.maximum[entry]);
    if (plane.distance < range.minimum[entry].range) record(range.minimum[entry]);
}

void Tracks::guesposition() {
    parts_.view.cacheCenterLat();
    const Projection projection = parts_.view.projection();
    PlaneTable& planes = parts_.planes;
    const int end = std::min(planes.maxSlot() + 1, planes.capacity());
    // Resized before the loop, because predict and measure work on references into it.
    if (end > int(trig_.size())) trig_.resize(std::size_t(end));
    for (int slot = 0; slot < end; ++slot) {
        if (!planes[slot].used) continue;
        predict(slot, projection, trig_[std::size_t(slot)]);
        measure(slot, projection, trig_[std::size_t(slot)]);
    }
}

}  // namespace aerotrace
