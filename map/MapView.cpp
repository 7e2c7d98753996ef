/*
 * Keeps the map's centre, scale and receiver, and turns a change of the view into a projection
 * pass followed by a drawing. The go-to commands write the state first and then call repaintPPI,
 * which runs move over the displayed lists, has the predictions made and hands the drawing to the
 * map outlet. The sine and cosine of the centre latitude and the projection are cached, so after a
 * direct write to CenterLat, cacheCenterLat has to run before projection() is used. A dirty flag
 * carries the need for a new static layer over to the next drawing when one fails.
 */
#include "map/MapView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "persist/Logs.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "tracking/PlaneTable.h"
#include "tracking/Tracks.h"

namespace aerotrace {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
}

// parts_ holds references, so the objects behind them must outlive the view. The constructor only
// fills state and texts; it neither projects nor draws.
MapView::MapView(const MapViewParts& parts) : parts_(parts) {
    cacheCenterLat();
    // Until start-up sets the receiver, it stands at the initial centre.
    ReceiverPosition.latitude = CenterLat;
    ReceiverPosition.longitude = CenterLon;
    sincos(ReceiverPosition);
    texts.label4 = "ZOOM " + std::to_string(roundEven(ZoomScale));
    updateEastWestSpan();
}

void MapView::setCenter(double latitude, double longitude) {
    CenterLat = latitude;
    CenterLon = longitude;
    cacheCenterLat();
}

void MapView::cacheCenterLat() {
    // The remembered latitude starts as NaN, which equals nothing, so the first call computes the
    // values whatever the centre is.
    if (CenterLat == sinCosLatitude_) return;
    sinCenterLat = std::sin(CenterLat);
    cosCenterLat = std::cos(CenterLat);
    sinCosLatitude_ = CenterLat;
}

// --- Projection ---------------------------------------------------------------------------

Projection MapView::projection() const {
    // Built from the cached sine and cosine, not from CenterLat itself: being const, this method
    // cannot refresh them, which is why move and movepunkt call cacheCenterLat first.
    const ProjectionInputs inputs{sinCenterLat, cosCenterLat, CenterLon, ZoomScale,
                                  ResolutionFactor};
    if (!(inputs == projectionInputs_)) {
        projection_ =
            Projection::make(sinCenterLat, cosCenterLat, CenterLon, ZoomScale, ResolutionFactor);
        projectionInputs_ = inputs;
    }
    return projection_;
}

void MapView::movepunkt(MapPoint& p) {
    cacheCenterLat();
    projection().movepunkt(p);
}

void MapView::addProjectionLayer(ProjectionLayer layer,
                                 std::function<void(const Projection&)> project) {
    // Nothing checks for duplicates or removes an entry: a list registered twice is projected
    // twice, and whatever the function captures must live as long as the view uses it.
    layers_.push_back({layer, std::move(project)});
}

bool MapView::useDetailedOutline(bool detailedOutlineEmpty) const {
    // The option forces the detailed outline at low zoom, but an empty one yields to the world
    // outline in either case.
    return (ZoomScale >= 20 || options.detailedMapsOnly) && !detailedOutlineEmpty;
}

bool MapView::layerShown(ProjectionLayer layer) const {
    // A new layer needs a case here, otherwise it falls through to false and is never projected.
    switch (layer) {
        case ProjectionLayer::States:
            return options.states;
        case ProjectionLayer::StateNames:
            return options.stateNames;
        case ProjectionLayer::Towns:
            return options.towns;
        case ProjectionLayer::Airports:
            return options.airports;
        case ProjectionLayer::AtsRoutes:
            return options.atsRoutes;
        case ProjectionLayer::GroundRadar:
            return parts_.options.groundRadar;
        case ProjectionLayer::Gpx:
            return options.gpxOverlay;
    }
    return false;
}

void MapView::projectTracks(const Projection& projection) {
    PlaneTable& planes = parts_.planes;
    for (int slot = 0; slot <= planes.maxSlot() && slot < planes.capacity(); ++slot) {
        PlaneRecord& plane = planes[slot];
        if (!plane.used) continue;
        // The prediction is made anew at every drawing; projecting it here as well keeps it
        // in step with a view that is moved without drawing.
        if (plane.predicted.payloadTime() != 0) projection.movepunkt(plane.predicted);
        if (plane.trackLast < 0 || !plane.track) continue;
        // Limits the count to the track's storage. With trackLast 120 and a capacity of 100, last
        // is 99 and 100 points are projected; a capacity of 0 gives last = -1, and the sum wraps
        // to an empty range.
        const int last = std::min<int>(plane.trackLast, plane.trackCapacity - 1);
        projection.project({plane.track, std::size_t(last) + 1});
    }
}

void MapView::move() {
    cacheCenterLat();
    // One copy serves the whole pass, so the lists projected here share the same centre and scale.
    const Projection proj = projection();
    proj.movepunkt(ReceiverPosition);
    if (options.maximumRange) parts_.tracks.projectRangeStatistics(proj);
    if (options.aircraft) projectTracks(proj);

    // The registered lists by their place in the pass; the grid has its own place after
    // the outlines.
    constexpr int kGridPlace = 5;
    // Walks the enum values 4 to 11; 5 is left out of ProjectionLayer because the grid takes that
    // place. Lists registered under one layer run in the order they were added.
    for (int place = int(ProjectionLayer::States); place <= int(ProjectionLayer::Gpx); ++place) {
        if (place == kGridPlace) {
            if (options.grid) {
                MakeLatLong();
                proj.project(GridPoints.points());
            } else {
                GridPoints.clear();
            }
            continue;
        }
        const auto layer = ProjectionLayer(place);
        if (!layerShown(layer)) continue;
        for (const RegisteredLayer& registered : layers_)
            if (registered.layer == layer) registered.project(proj);
    }
}

void MapView::MakeLatLong() {
    GridPoints.clear();
    // Limits in radians become whole degrees; the initial ones give -180 to 180 and -90 to 90.
    // Latitudes are also clamped because they index the table of 181 parallels, longitudes only
    // pass through a multiplication.
    const int west = int(roundEven(gridWest / kRadiansPerDegree));
    const int east = int(roundEven(gridEast / kRadiansPerDegree));
    const int south = std::max(int(roundEven(gridSouth / kRadiansPerDegree)), -90);
    const int north = std::min(int(roundEven(gridNorth / kRadiansPerDegree)), 90);
    // Above scale 30 a line is laid at every degree, otherwise at multiples of ten. The full
    // one-degree grid takes 361 * 183 + 181 * 363 = 131766 points with the breaks, which fits
    // kGridCapacity.
    const bool everyDegree = ZoomScale > 30;

    // Every grid latitude is a whole degree: take their sines and cosines from a table
    // instead of twice per point.
    struct Parallel {
        double latitude, cosLat, sinLat;
    };
    // Filled once, on the first call, and shared by later ones. Latitude -90 sits at index 0 and
    // 90 at index 180.
    static const auto parallels = [] {
        std::array<Parallel, 181> table{};
        for (int lat = -90; lat <= 90; ++lat) {
            MapPoint p;
            p.latitude = lat * kRadiansPerDegree;
            sincos(p);
            table[lat + 90] = {p.latitude, p.cosLat, p.sinLat};
        }
        return table;
    }();

    auto add = [this](int lonDeg, int latDeg) {
        const Parallel& parallel = parallels[latDeg + 90];
        MapPoint p;
        p.longitude = lonDeg * kRadiansPerDegree;
        p.latitude = parallel.latitude;
        p.cosLat = parallel.cosLat;
        p.sinLat = parallel.sinLat;
        GridPoints.push(p);
    };
    // Pushes a default-constructed point before and after each line, so that the end of one
    // meridian or parallel is not directly followed by the start of the next. Skipped lines leave
    // their two breaks as well.
    auto addBreak = [this]() {
        MapPoint p;
        sincos(p);
        GridPoints.push(p);
    };

    for (int lon = west; lon <= east; ++lon) {
        addBreak();
        if (everyDegree || lon % 10 == 0)
            for (int lat = south; lat <= north; ++lat) add(lon, lat);
        addBreak();
    }
    for (int lat = south; lat <= north; ++lat) {
        addBreak();
        if (everyDegree || lat % 10 == 0)
            for (int lon = west; lon <= east; ++lon) add(lon, lat);
        addBreak();
    }
}

MapPoint MapView::xy2koord(double px, double py) const {
    return aerotrace::xy2koord(px, py, surfaceWidth, surfaceHeight, CenterLat, CenterLon,
                               ZoomScale);
}

// --- Texts ----------------------------------------------------------------------------------

std::string MapView::koordtostr(double radians) const {
    // The namespace has to be spelled out: inside the class the plain name finds this member,
    // which hides the free function.
    return aerotrace::koordtostr(radians, options.coordinateFormat);
}

std::string MapView::koordtostr_Grad(double degrees) const {
    return aerotrace::koordtostr_Grad(degrees, options.coordinateFormat);
}

std::string MapView::rad2instr(double radians) const {
    return aerotrace::rad2instr(radians, options.HeadingRange);
}

// --- Redraw ---------------------------------------------------------------------------------

void MapView::repaintPPI(bool reproject, bool redrawStatic) {
    if (reproject) {
        // A reprojecting redraw ends the highlight of the aircraft picked in the list.
        parts_.selection.selectionHold = 0;
        staticDirty_ = true;
        texts.statusPanel[0] =
            "Center: Lat=" + koordtostr(CenterLat) + " Long= " + koordtostr(CenterLon);
        parts_.outlets.map->viewTextsChanged();
        move();
    }
    if (redrawStatic) staticDirty_ = true;
    parts_.counters.paintTick = 0;
    try {
        // Predictions come before the drawing, which may place an aircraft at its predicted point.
        parts_.tracks.guesposition();
        parts_.outlets.map->zeichne(staticDirty_);
        // A failed drawing leaves the static layer marked, so the next one rebuilds it.
        staticDirty_ = false;
    } catch (const std::exception&) {
        parts_.logs.Elog("Zeichne");
    } catch (...) {
        parts_.logs.Elog("Zeichne");
    }
}

// --- Go to ----------------------------------------------------------------------------------

void MapView::jumpTo(double latitude, double longitude) {
    // The centre is taken as given, without wrapping or clamping, so callers pass radians in
    // range.
    setCenter(latitude, longitude);
    // The background pictures no longer fit the view.
    tileAnchor.valid = false;
    srtmAnchor.valid = false;
    repaintPPI(true, true);
}

void MapView::N001Click() {
    jumpTo(0, 0);
}

void MapView::gotoPrague1Click() {
    // About 50.05 degrees north and 14.34 degrees east, in radians.
    jumpTo(0.8734945300564881, 0.25036603257530743);
}

void MapView::gotoReceiverlocation1Click() {
    jumpTo(ReceiverPosition.latitude, ReceiverPosition.longitude);
}

void MapView::gotoOrt(double longitudeDeg, double latitudeDeg) {
    const double lat = latitudeDeg * kRadiansPerDegree;
    const double lon = longitudeDeg * kRadiansPerDegree;
    // The two differences together must reach 0.0001 radians, about 0.0057 degrees. A smaller jump
    // is dropped entirely, which keeps the background pictures valid and the picked aircraft held.
    if (std::fabs(CenterLat - lat) + std::fabs(CenterLon - lon) < 0.0001) return;
    jumpTo(lat, lon);
}

void MapView::setReceiverLocation1Click() {
    if (!parts_.outlets.messageBox->confirm(
            "WARNING", "This will change the position of the ADS-B receiver !\nAre you shure ?"))
        return;
    NewReceiverPosition(CenterLat, CenterLon);
    // NewReceiverPosition does not redraw. The new location gets its place on the screen only in
    // move, so the redraw has to reproject.
    repaintPPI(true, true);
}

void MapView::NewReceiverPosition(double latitude, double longitude) {
    ReceiverPosition.latitude = latitude;
    ReceiverPosition.longitude = longitude;
    // Done before the reset, so the statistics receive the position with sine and cosine that
    // match it.
    sincos(ReceiverPosition);
    parts_.tracks.resetRangeStatistics(ReceiverPosition);
}

// --- Menu items -----------------------------------------------------------------------------

void MapView::N03601Click() {
    // Changes only how rad2instr writes later headings; neither heading item redraws the map.
    options.HeadingRange = false;
}

void MapView::N03591Click() {
    options.HeadingRange = true;
}

void MapView::rangeDisplayClick(RangeDisplay choice) {
    options.rangeDisplay = choice;
    // Choosing a display also switches the range display on. move projects the statistics only
    // while it is on, hence the reprojecting redraw.
    options.maximumRange = true;
    repaintPPI(true, true);
}

void MapView::showMinimumonly1Click() {
    options.showMinimum = !options.showMinimum;
    // Switching the minimum on brings the range display with it; switching it off leaves that
    // display on.
    if (options.showMinimum) options.maximumRange = true;
    repaintPPI(true, true);
}

void MapView::showpredictedposition1Click() {
    // Takes effect at the next drawing. projectTracks projects existing predictions whatever this
    // option says.
    options.showPredictedPosition = !options.showPredictedPosition;
}

}  // namespace aerotrace
