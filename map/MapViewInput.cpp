// The view's input: zoom, the move buttons, the mouse over the map and the window geometry.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "map/MapView.h"
#include "station/Options.h"
#include "station/Outlets.h"

namespace aerotrace {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kKilometresPerNM = 1.8;  // the factor the range rings use as well
constexpr int kMoveStepPixels = 5;

double wrapAngle(double a) {
    if (a > std::numbers::pi) a -= 2 * std::numbers::pi;
    if (a < -std::numbers::pi) a += 2 * std::numbers::pi;
    return a;
}
}  // namespace

// --- Zoom -----------------------------------------------------------------------------------

void MapView::setZoomLevel(int level) {
    level = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    // At either limit a further zoom step ends here, without a redraw.
    if (level == zoomLevel_) return;
    zoomLevel_ = level;
    TrackBar1Change();
}

void MapView::updateEastWestSpan() {
    // Reads surfaceWidth and ZoomScale, so it must run after either has changed.
    texts.label2 =
        "E-W: " + std::to_string(roundEven(surfaceWidth / ZoomScale * kNMPerPixelAtScale1)) + " NM";
}

void MapView::TrackBar1Change() {
    // The exponent makes steps grow slightly with the level: at ResolutionFactor 1, level 16 gives
    // about 21.1, level 56 about 84 and level 110 about 176.
    ZoomScale = std::pow(double(zoomLevel_), 1.1) * ResolutionFactor;
    updateEastWestSpan();
    texts.label4 = "ZOOM " + std::to_string(roundEven(ZoomScale));
    texts.backgroundCommandEnabled = ZoomScale > 20;
    texts.backgroundButtonImage = texts.backgroundCommandEnabled ? 12 : 13;
    parts_.outlets.map->viewTextsChanged();
    repaintPPI(true, true);
}

void MapView::ToolButton5Click() {
    setZoomLevel(zoomLevel_ + 1);
}

void MapView::ToolButton6Click() {
    setZoomLevel(zoomLevel_ - 1);
}

// --- Moving the world -----------------------------------------------------------------------

void MapView::panBackgrounds(double dxPixels, double dyPixels) {
    for (BackgroundAnchor* anchor : {&tileAnchor, &srtmAnchor}) {
        // Offsets count pixels of the picture's own scale, not the view's. A 10 pixel move at view
        // scale 100 shifts a picture made at scale 50 by 5. With no picture made, zoomScale is 0
        // and the offset does not change.
        anchor->x += int32_t(roundEven(dxPixels * anchor->zoomScale / ZoomScale));
        anchor->y += int32_t(roundEven(dyPixels * anchor->zoomScale / ZoomScale));
    }
}

// One step is 5 screen pixels; the buttons do not wrap the centre.
void MapView::ToolButton1Click() {
    // Pixels become nautical miles at the current scale, then degrees, since 60 NM make one degree
    // of latitude, then radians. The centre goes north, so the world moves down.
    CenterLat += kMoveStepPixels * kNMPerPixelAtScale1 / ZoomScale / 60 * kRadiansPerDegree;
    cacheCenterLat();
    panBackgrounds(0, kMoveStepPixels);
    repaintPPI(true, true);
}

void MapView::ToolButton2Click() {
    CenterLat -= kMoveStepPixels * kNMPerPixelAtScale1 / ZoomScale / 60 * kRadiansPerDegree;
    cacheCenterLat();
    panBackgrounds(0, -kMoveStepPixels);
    repaintPPI(true, true);
}

void MapView::ToolButton3Click() {
    // Meridians draw together towards the poles, so the same distance spans more longitude: at 60
    // degrees the cosine of 0.5 doubles the step.
    CenterLon +=
        kMoveStepPixels * kNMPerPixelAtScale1 / ZoomScale / 60 * kRadiansPerDegree / cosCenterLat;
    panBackgrounds(-kMoveStepPixels, 0);
    repaintPPI(true, true);
}

void MapView::ToolButton4Click() {
    CenterLon -=
        kMoveStepPixels * kNMPerPixelAtScale1 / ZoomScale / 60 * kRadiansPerDegree / cosCenterLat;
    panBackgrounds(kMoveStepPixels, 0);
    repaintPPI(true, true);
}

// --- Mouse ----------------------------------------------------------------------------------

void MapView::startDrag(int x, int y) {
    dragActive = true;
    lastX = x;
    lastY = y;
}

void MapView::Image1MouseMove(int x, int y, bool leftHeld, bool rightHeld) {
    const double d = pixelDistanceNM(x, y, surfaceWidth, surfaceHeight, ZoomScale);
    // Written as a negation so that a NaN distance also ends here. Beyond the radius the pixel
    // lies off the globe and asin would have no result.
    if (!(d < kEarthRadiusNM)) {
        texts.statusPanel[1] = "Range: --";
        texts.statusPanel[2] = "Koord: --";
    } else {
        // Great-circle distance from the display centre on the globe of 3424 NM.
        const int64_t nm = roundEven(std::asin(d / kEarthRadiusNM) * kEarthRadiusNM);
        const int64_t km = roundEven(nm * kKilometresPerNM);
        texts.statusPanel[1] =
            "Range: " + std::to_string(nm) + " NM = " + std::to_string(km) + " km";
        const MapPoint where = xy2koord(x, y);
        texts.statusPanel[2] =
            "Koord: " + koordtostr(where.latitude) + " N / " + koordtostr(where.longitude) + " E";
    }
    parts_.outlets.map->viewTextsChanged();
    // The read-outs above follow the mouse at any time; the rest needs a drag begun by startDrag.
    if (!dragActive) return;

    if (leftHeld && x != lastX) {
        // Dragging right by 10 gives dx = -10: the pictures shift by +10 and the centre goes west,
        // so the map follows the pointer. Moving lastX along makes the next event count only its
        // own distance.
        const int dx = lastX - x;
        panBackgrounds(-dx, 0);
        CenterLon = wrapAngle(CenterLon + dx * kNMPerPixelAtScale1 / ZoomScale / 60 *
                                              kRadiansPerDegree / cosCenterLat);
        lastX = x;
    }
    if (leftHeld && y != lastY) {
        const int dy = lastY - y;
        panBackgrounds(0, -dy);
        // Latitude wraps like the longitude and is not held at the poles.
        CenterLat =
            wrapAngle(CenterLat - dy * kNMPerPixelAtScale1 / ZoomScale / 60 * kRadiansPerDegree);
        // Refreshed after the longitude step, which used the cosine of the latitude before this
        // move.
        cacheCenterLat();
        lastY = y;
    }
    // With both buttons held, the left branch has already set lastY to y, so panning wins and no
    // zoom follows.
    if (rightHeld && std::abs(lastY - y) > 6) {
        // Moving up zooms in.
        setZoomLevel(zoomLevel_ + (lastY - y) / 6);
        lastY = y;
    }
    repaintPPI(true, true);
}

// --- Window geometry ------------------------------------------------------------------------

MapArea MapView::mapAreaFor(int windowWidth, int windowHeight, bool maximised) {
    MapArea a;
    a.windowWidth = std::max(windowWidth, MapArea::kMinWindowWidth);
    a.windowHeight = std::max(windowHeight, MapArea::kMinWindowHeight);
    // The minimum window of 1280 by 800 gives a map of 633 by 663, or 1256 by 663 when maximised.
    a.width =
        a.windowWidth - (maximised ? MapArea::kWidthBesideMaximisedMap : MapArea::kWidthBesideMap);
    a.height = a.windowHeight - MapArea::kHeightBesideMap;
    return a;
}

void MapView::FormResize(int windowWidth, int windowHeight) {
    // Keeps the window size after the minimum was applied, which Image1DblClick uses again.
    mapArea = mapAreaFor(windowWidth, windowHeight, parts_.options.displayMaximised);
    surfaceWidth = mapArea.width;
    surfaceHeight = mapArea.height;
    updateEastWestSpan();
    parts_.outlets.map->viewTextsChanged();
    repaintPPI(true, true);
}

void MapView::setSurfaceSize(int width, int height) {
    // Far beyond any screen; keeps the pictures of the scene a sane size.
    constexpr int kLargestSurface = 16384;
    width = std::clamp(width, 1, kLargestSurface);
    height = std::clamp(height, 1, kLargestSurface);
    // An unchanged size ends here without a redraw. mapArea is not touched, so a later FormResize
    // replaces this size with the one worked out from the window.
    if (width == surfaceWidth && height == surfaceHeight) return;
    surfaceWidth = width;
    surfaceHeight = height;
    updateEastWestSpan();
    parts_.outlets.map->viewTextsChanged();
    repaintPPI(true, true);
}

void MapView::Image1DblClick() {
    // Toggled first, because FormResize reads the option to choose the map width.
    parts_.options.displayMaximised = !parts_.options.displayMaximised;
    FormResize(mapArea.windowWidth, mapArea.windowHeight);
}

}  // namespace aerotrace
