// The scene's drawing order and its static layer.
#include "map/MapScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "map/ScenePainter.h"
#include "station/Station.h"

namespace aerotrace {

namespace {
// Names of airports, towns, radar sites and ILS appear from this zoom scale on: close enough
// for a few dozen of them to fill the picture.
constexpr double kNameScale = 100;

// Rounds by the current floating-point mode, by default halves to the even neighbour: 2.5 gives 2
// and 3.5 gives 4.
int64_t rounded(double v) {
    return std::llrint(v);
}
}  // namespace

MapScene::MapScene(Station& station) : station_(station) {}

void MapScene::viewTextsChanged() {
    if (textsChanged) textsChanged();
}

// Works in stages: the static layer is painted into picture_ and kept in staticCache_,
// updateTracks is called for trackCache_, and one of the two caches is copied back before the
// aircraft and texts go on top. So a new aircraft position needs no new map. Only a changed size
// is detected here; after other changes to the map or view the caller must pass rebuildStatic, or
// cacheValid_ must be false already.
void MapScene::zeichne(bool rebuildStatic) {
    const MapView& view = station_.view;
    // A size of zero would make QImage null and end in the exception below, so at least one pixel
    // is used.
    const int w = std::max(view.surfaceWidth, 1);
    const int h = std::max(view.surfaceHeight, 1);
    if (picture_.width() != w || picture_.height() != h) {
        picture_ = QImage(w, h, QImage::Format_RGB32);
        cacheValid_ = false;
    }
    // Out of memory for the picture: nothing to draw on; the next drawing tries again.
    if (picture_.isNull()) throw std::runtime_error("no memory for the map picture");
    // With no aircraft now and none at the last drawing, on the same static layer, the
    // picture would come out as it is: nothing is drawn and the widget is not painted again.
    const bool bare = noAircraft();
    // bare alone is not enough: when the last aircraft has just gone, the picture still shows it
    // and has to be drawn once more. That is what bareDrawn_ tells. The drawn callback is not
    // called on this way out.
    if (bare && bareDrawn_ && !rebuildStatic && cacheValid_ &&
        (tracksValid_ || !view.options.aircraft))
        return;
    // Stays false until the drawing is complete, so that after an exception the next call cannot
    // take the shortcut above and keep a half-drawn picture.
    bareDrawn_ = false;
    // The picture is drawn in place: a failed drawing shows at the next one that succeeds.
    if (rebuildStatic || !cacheValid_) {
        {
            // The inner block ends both painters before the picture is copied; p goes first, as it
            // uses painter.
            QPainter painter(&picture_);
            ScenePainter p(painter, w / 2, h / 2, view.ResolutionFactor, &picture_);
            drawStatic(p);
        }
        // A deep copy. Plain assignment would share the pixels, and the next write to picture_
        // would have to detach into a newly allocated buffer.
        staticCache_ = picture_.copy();
        if (staticCache_.isNull()) throw std::runtime_error("no memory for the map picture");
        cacheValid_ = true;
        // trackCache_ replaces the whole picture, map included, so it is out of date once the
        // static layer changes.
        tracksValid_ = false;
        ++staticRebuilds_;
    }
    if (view.options.aircraft) {
        updateTracks();
        // Overwriting every pixel also wipes the aircraft and texts of the last drawing. The byte
        // count comes from picture_, so the cache must have the same size and format: 800 by 600
        // pixels in RGB32 are 1920000 bytes.
        std::copy_n(trackCache_.constBits(), picture_.sizeInBytes(), picture_.bits());
    } else {
        std::copy_n(staticCache_.constBits(), picture_.sizeInBytes(), picture_.bits());
    }
    {
        QPainter painter(&picture_);
        ScenePainter p(painter, w / 2, h / 2, view.ResolutionFactor, &picture_);
        if (view.options.aircraft) drawAircraftLayer(p);
        drawTextOverlay(p);
    }
    bareDrawn_ = bare;
    if (drawn) drawn();
}

bool MapScene::noAircraft() const {
    const PlaneTable& planes = station_.planes;
    // The highest slot is itself checked, hence the limit of capacity minus one to stay inside the
    // table.
    const int highest = std::min(planes.maxSlot(), planes.capacity() - 1);
    for (int slot = 0; slot <= highest; ++slot)
        if (planes[slot].used) return false;
    return true;
}

// --- Static layer ----------------------------------------------------------------------------

void MapScene::drawStatic(ScenePainter& p) {
    // What is drawn later covers what came before, so the fill and the background images must come
    // first, and airports and the receiver end up on top of the outlines.
    const ViewOptions& o = station_.view.options;
    p.painter().fillRect(picture_.rect(), bgrColour(o.colours.background));
    if (o.osmBackground) drawBackground(p, station_.backgrounds.tile, station_.view.tileAnchor);
    if (o.srtmBackground) drawBackground(p, station_.backgrounds.srtm, station_.view.srtmAnchor);
    drawGridAndRim(p);
    if (o.rangeRings) drawRangeRings(p);
    if (o.atsRoutes) {
        p.setPen(o.colours.atsRoutes);
        p.polyline(station_.maps.AtsPoints.points());
    }
    if (o.gpxOverlay) {
        p.setPen(o.colours.gpxOverlay);
        p.polyline(station_.maps.GpxPoints.points());
    }
    if (station_.options.groundRadar) drawRadarSites(p);
    if (o.states) drawOutlines(p);
    if (o.stateNames) drawStateNames(p);
    if (o.towns) drawTowns(p);
    drawCrosshairAndCentre(p);
    if (o.maximumRange) drawRangeStatistics(p);
    if (o.airports) drawAirports(p);
    if (o.receiver) drawReceiver(p);
}

void MapScene::drawBackground(ScenePainter& p, const QImage& image, const BackgroundAnchor& a) {
    // Written as a negated comparison so that a NaN scale is refused as well as zero, which would
    // otherwise be a divisor below.
    if (!a.valid || image.isNull() || !(a.zoomScale > 0)) return;
    const MapView& view = station_.view;
    const double f = view.ZoomScale / a.zoomScale;
    const int bw2 = image.width() / 2, bh2 = image.height() / 2;
    const int w2 = view.surfaceWidth / 2, h2 = view.surfaceHeight / 2;
    // The image is stretched by f about the surface centre and shifted by the anchor. Example:
    // surface width 800, image width 1000, a.x = 0 and f = 2 give a left edge of 400 - 1000 = -600
    // and a right edge of 400 + 1000 - 1 = 1399. QRect counts both corner points as inside, so the
    // minus one makes the width exactly 2000.
    const QRect target(
        QPoint(int(rounded(w2 - (bw2 - a.x) * f)), int(rounded(h2 - (bh2 - a.y) * f))),
        QPoint(int(rounded(w2 + (bw2 + a.x) * f)) - 1, int(rounded(h2 + (bh2 + a.y) * f)) - 1));
    p.painter().drawImage(target, image);
}

void MapScene::drawGridAndRim(ScenePainter& p) {
    const MapView& view = station_.view;
    p.setPen(view.options.colours.grid);
    if (view.options.grid) p.polyline(view.GridPoints.points());
    // The rim is the Earth's radius converted from NM to pixels, and is drawn even when the grid
    // is switched off.
    const int r = int(rounded(kEarthRadiusNM * view.ZoomScale / kNMPerPixelAtScale1));
    p.circle(QPoint(view.surfaceWidth / 2, view.surfaceHeight / 2), r);
}

void MapScene::drawRangeRings(ScenePainter& p) {
    const MapView& view = station_.view;
    const double s = view.ZoomScale;
    const QPoint centre(view.surfaceWidth / 2, view.surfaceHeight / 2);
    p.setPen(view.options.colours.rangeRings);
    p.setTextColour(view.options.colours.rangeRings);
    // The label sits at the top of its circle, just inside the line, and takes its height from the
    // same r, so it follows the zoom.
    auto ring = [&](int r, const std::string& label) {
        p.circle(centre, r);
        p.text(centre.x(), centre.y() - r + 5 * p.k(), label);
    };
    switch (view.options.rangeRingSet) {
        case RangeRingSet::NauticalMiles50:
            for (int n = 50; n <= 250; n += 50)
                ring(int(rounded(n * s / kNMPerPixelAtScale1)), std::to_string(n) + "NM");
            break;
        case RangeRingSet::Kilometres50:
            for (int n = 50; n <= 400; n += 50)
                ring(int(rounded(n * s / kNMPerPixelAtScale1 / 1.8)), std::to_string(n) + "km");
            break;
        case RangeRingSet::Altitude5000ft:
            // The radius grows with the square root of the altitude, so the outer rings lie closer
            // together: i = 1 gives sqrt(5000) * 1.23, about 87 NM, and i = 8 gives 200 * 1.23 =
            // 246 NM. The distance is rounded to whole NM before it is scaled to pixels.
            for (int i = 1; i <= 8; ++i) {
                // The radio horizon of an aircraft at 5000 i feet, in NM.
                const int64_t d = rounded(std::sqrt(5000.0 * i) * 1.23);
                ring(int(rounded(d * s / kNMPerPixelAtScale1)), "FL: " + std::to_string(5 * i));
            }
            break;
    }
}

void MapScene::drawRadarSites(ScenePainter& p) {
    const MapView& view = station_.view;
    p.setPen(view.options.colours.groundRadar);
    p.setTextColour(view.options.colours.groundRadar);
    for (const RadarSite& site : station_.maps.radarSites) {
        if (!site.position.visible) continue;
        const QPoint c = p.at(site.position);
        p.circle(c, 5);
        if (view.ZoomScale > kNameScale) p.text(c.x() + 7, c.y() - 6 * p.k(), site.name.view());
    }
}

void MapScene::drawOutlines(ScenePainter& p) {
    const MapView& view = station_.view;
    const MapLists& maps = station_.maps;
    p.setPen(view.options.colours.borders);
    // Has to select the same list as the States projection layer, since the other one may hold
    // positions from an earlier view.
    if (view.useDetailedOutline(maps.DetailedOutline.empty()))
        p.polyline(maps.DetailedOutline.points());
    else
        p.polyline(maps.WorldOutline.points());
}

void MapScene::drawStateNames(ScenePainter& p) {
    p.setTextColour(station_.view.options.colours.stateNames);
    for (const TLandKoordinaten& label : station_.maps.StateLabels) {
        if (!label.point.visible) continue;
        const QPoint c = p.at(label.point);
        p.text(c.x() - 4 * p.k(), c.y() - 6 * p.k(), label.name.view());
    }
}

void MapScene::drawTowns(ScenePainter& p) {
    const MapView& view = station_.view;
    const double s = view.ZoomScale;
    p.setPen(view.options.colours.towns);
    p.setTextColour(view.options.colours.towns);
    const int smallest = view.surfaceWidth / 120;
    for (const TownRecord& town : station_.maps.towns) {
        if (!town.point.visible) continue;
        const QPoint c = p.at(town.point);
        // A negative population would make the square root NaN, so it counts as zero and gets the
        // smallest circle.
        const double population = std::max(town.populationB, 0.0);
        // The root makes the circle's area, not its radius, follow the population. At scale 100 a
        // town of 4 million gets 2 * 100 * 20 / 200 = 20 pixels; one of 0.25 million would get 5,
        // but on a surface 1200 wide it is raised to 10.
        const int r = std::max(int(rounded(std::sqrt(population) * s * 20 / 200)), smallest);
        p.circle(c, r);
        // Names need a scale above 100; between 50 and 100 the class letter stands in for them,
        // and further out the circle is alone.
        if (s > kNameScale)
            p.text(c.x() - 4 * p.k(), c.y() - 6 * p.k(), town.name.view());
        else if (s > 50)
            p.text(c.x() - 4 * p.k(), c.y() - 6 * p.k(), std::string_view(&town.townClass, 1));
    }
}

void MapScene::drawCrosshairAndCentre(ScenePainter& p) {
    const MapView& view = station_.view;
    const int w = view.surfaceWidth, h = view.surfaceHeight;
    if (view.options.crosshair) {
        p.setPen(view.options.colours.crosshair);
        p.line({w / 2, 0}, {w / 2, h});
        p.line({0, h / 2}, {w, h / 2});
    }
    p.setTextColour(view.options.colours.centreText);
    // The centre's coordinates are written with the crosshair on or off: latitude at the left
    // edge, longitude at the top.
    p.text(5 * p.k(), h / 2 + p.fontSize(), view.koordtostr(view.CenterLat));
    p.text(w / 2 + 5, p.fontSize() + 5 * p.k(), view.koordtostr(view.CenterLon));
}

void MapScene::drawRangeStatistics(ScenePainter& p) {
    const ViewOptions& o = station_.view.options;
    const RangeStats& range = station_.tracks.range;
    // One point per sector, sector 0 to 71 and sector 0 again.
    auto polygon = [&](auto entryOfSector) {
        // Ends any run already begun, so that this polygon is not joined to it; the flush at the
        // end does the same before the caller changes the pen.
        p.flushRun();
        for (int sector = 0; sector <= kRangeSectors; ++sector)
            p.runPoint(entryOfSector(sector % kRangeSectors).point);
        p.flushRun();
    };
    if (o.rangeDisplay == RangeDisplay::MaximumOnly) {
        p.setPen(o.colours.maximumRange);
        polygon([&](int sector) -> const RangeEntry& {
            // Takes the band with the largest range in this sector, a tie going to the higher
            // band: ranges 120, 200, 200, 90 select band 2. The explicit reference return type
            // avoids copying the entry.
            int best = 0;
            for (int band = 1; band < kRangeBands; ++band)
                if (range.maximum[RangeStats::entryIndex(sector, band)].range >=
                    range.maximum[RangeStats::entryIndex(sector, best)].range)
                    best = band;
            return range.maximum[RangeStats::entryIndex(sector, best)];
        });
    } else {
        static constexpr int32_t kBandColourAltitude[kRangeBands] = {5000, 10000, 25000, 35000};
        for (int band = 0; band < kRangeBands; ++band) {
            // The enumerators from Below10000 on must follow the order of the bands without gaps,
            // as their distance from it is the band number.
            const bool shown = o.rangeDisplay == RangeDisplay::AllAltitudes ||
                               int(o.rangeDisplay) - int(RangeDisplay::Below10000) == band;
            if (!shown) continue;
            p.setPen(altitudeColour(kBandColourAltitude[band]));
            polygon([&](int sector) -> const RangeEntry& {
                return range.maximum[RangeStats::entryIndex(sector, band)];
            });
        }
    }
    if (o.showMinimum) {
        p.setPen(0x0000FF);
        polygon([&](int sector) -> const RangeEntry& {
            // The same search for the smallest range, again with ties going to the higher band.
            int best = 0;
            for (int band = 1; band < kRangeBands; ++band)
                if (range.minimum[RangeStats::entryIndex(sector, band)].range <=
                    range.minimum[RangeStats::entryIndex(sector, best)].range)
                    best = band;
            return range.minimum[RangeStats::entryIndex(sector, best)];
        });
    }
}

void MapScene::drawAirports(ScenePainter& p) {
    const MapView& view = station_.view;
    const ViewOptions& o = view.options;
    const double s = view.ZoomScale;
    // At scale 500 the radius is 5 pixels; at scale 100 it would be 1, so the minimum of 2
    // applies.
    const int r = std::max(int(rounded(s * 2 / 200)), 2);
    const bool names = s > kNameScale;
    p.setTextColour(o.colours.airports);
    const AirportList& airports = station_.maps.airports;
    for (std::size_t i = 0; i < airports.size(); ++i) {
        const AirportRecord& airport = airports[i];
        // An airport that is not visible is skipped whole, including runways and ILS whose own
        // points might be visible.
        if (!airport.position.visible) continue;
        const QPoint c = p.at(airport.position);
        // Set anew for each airport because the runways and ILS of the previous one may have left
        // a dotted pen.
        p.setPen(o.colours.airports);
        p.circle(c, r);
        for (const RunwaySlot& runway : airport.runways) {
            if (runway.free() || !runway.endA.visible || !runway.endB.visible) continue;
            p.setPen(o.colours.airports, runway.type == 2 ? Qt::DotLine : Qt::SolidLine);
            p.line(p.at(runway.endA), p.at(runway.endB));
        }
        if (o.airportIls) {
            p.setPen(o.colours.airports, Qt::DotLine);
            for (const IlsSlot& ils : airports.ils(i)) {
                if (ils.free()) continue;
                for (int pair = 0; pair < 3; ++pair) {
                    const MapPoint& a = ils.points[2 * pair];
                    const MapPoint& b = ils.points[2 * pair + 1];
                    if (a.visible && b.visible) p.line(p.at(a), p.at(b));
                }
                if (names && ils.points[5].visible) {
                    const QPoint d = p.at(ils.points[5]);
                    p.text(d.x(), d.y() - 6 * p.k(), ils.designator.view());
                }
            }
        }
        if (!names) continue;
        // A view into the airport record, not a copy. With AirportNames::None it stays empty, but
        // the altitude below can still appear.
        std::string_view label;
        switch (o.airportNames) {
            case AirportNames::Normal:
                label = airport.name.view();
                break;
            case AirportNames::Icao:
                label = airport.icao.view();
                break;
            case AirportNames::Iata:
                label = airport.iata == std::string_view("N/A") ? "-" : airport.iata.view();
                break;
            case AirportNames::None:
                break;
        }
        p.text(c.x() + r, c.y() - 6 * p.k(), label);
        // An altitude of 0 is left out, so an airport at exactly sea level shows no number.
        if (o.airportAltitude && airport.altitude != 0)
            p.text(c.x() + r, c.y() + 6 * p.k(), std::to_string(airport.altitude));
    }
    // Leaves a solid pen behind, whatever style the last runway or ILS used.
    p.setPen(o.colours.airports);
}

void MapScene::drawReceiver(ScenePainter& p) {
    const MapPoint& receiver = station_.view.ReceiverPosition;
    if (!receiver.visible) return;
    const QPoint c = p.at(receiver);
    p.setPen(station_.view.options.colours.receiver);
    // The sizes are fixed in pixels and do not grow with the zoom; the cross reaches 10 from the
    // centre, 5 beyond the circle.
    p.circle(c, 5);
    p.line(c - QPoint(10, 0), c + QPoint(10, 0));
    p.line(c - QPoint(0, 10), c + QPoint(0, 10));
}

}  // namespace aerotrace
