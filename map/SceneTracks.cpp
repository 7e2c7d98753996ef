// The scene's track layer: the static layer with every shown track on it, kept between
// drawings. Tracks only grow between two changes of the view, so each drawing adds the
// segments to their newest points instead of drawing half a million points again.
#include <algorithm>
#include <stdexcept>

#include "map/MapScene.h"
#include "map/ScenePainter.h"
#include "station/Station.h"

namespace aerotrace {

bool MapScene::trackShown(const PlaneRecord& plane) const {
    return plane.used && plane.trackLast >= 0 && plane.track &&
           !(plane.stale && station_.options.hideAfter20s);
}

void MapScene::drawTrack(ScenePainter& p, const PlaneRecord& plane, int from) {
    const int last = std::min(plane.trackLast, kTrackPoints - 1);
    if (from == 0 && plane.track[0].visible) {
        p.setPen(plane.colour);
        p.circle(p.at(plane.track[0]), 1);
    }
    // From the newest point drawn before, so the line joins on.
    const int start = std::max(from - 1, 0);
    const std::span<const MapPoint> points(plane.track + start, std::size_t(last - start) + 1);
    if (tracksByAltitude_) {
        p.polylineByAltitude(points);
    } else {
        p.setPen(plane.colour);
        p.polyline(points);
    }
}

void MapScene::updateTracks() {
    PlaneTable& planes = station_.planes;
    const int highest = std::min(planes.maxSlot(), planes.capacity() - 1);
    if (drawnTracks_.size() != std::size_t(planes.capacity())) {
        drawnTracks_.assign(std::size_t(planes.capacity()), DrawnTrack{});
        tracksValid_ = false;
    }
    if (tracksByAltitude_ != station_.view.options.colourByAltitude) tracksValid_ = false;

    // A track that vanished, or a slot that holds another aircraft now, needs a fresh layer.
    if (tracksValid_) {
        for (int slot = 0; slot < planes.capacity() && tracksValid_; ++slot) {
            const DrawnTrack& drawn = drawnTracks_[std::size_t(slot)];
            if (drawn.last < 0) continue;
            const PlaneRecord& plane = planes[slot];
            if (slot > highest || !trackShown(plane) || plane.address != drawn.address ||
                plane.firstSeen != drawn.firstSeen)
                tracksValid_ = false;
        }
    }

    const int w = picture_.width(), h = picture_.height();
    if (!tracksValid_) {
        trackCache_ = staticCache_.copy();
        if (trackCache_.isNull()) throw std::runtime_error("no memory for the map picture");
        std::fill(drawnTracks_.begin(), drawnTracks_.end(), DrawnTrack{});
        tracksByAltitude_ = station_.view.options.colourByAltitude;
        tracksValid_ = true;
        ++trackRebuilds_;
    }
    QPainter painter(&trackCache_);
    ScenePainter p(painter, w / 2, h / 2, station_.view.ResolutionFactor, &trackCache_);
    for (int slot = 0; slot <= highest; ++slot) {
        const PlaneRecord& plane = planes[slot];
        if (!trackShown(plane)) continue;
        DrawnTrack& drawn = drawnTracks_[std::size_t(slot)];
        const int last = std::min(plane.trackLast, kTrackPoints - 1);
        if (last == drawn.last && drawn.last >= 0) continue;
        // A thinned track is a part of the one drawn: drawn again whole, it covers its own
        // line; what the dropped points added stays until the next fresh layer.
        const bool grown = drawn.last >= 0 && last > drawn.last &&
                           plane.track[drawn.last].latitude == drawn.lastLatitude &&
                           plane.track[drawn.last].longitude == drawn.lastLongitude;
        drawTrack(p, plane, grown ? drawn.last + 1 : 0);
        drawn = {plane.address, plane.firstSeen, last, plane.track[last].latitude,
                 plane.track[last].longitude};
    }
}

}  // namespace aerotrace
