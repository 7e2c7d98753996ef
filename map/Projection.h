#pragma once
// The orthographic projection of the globe about the display centre, forward (a map point to
// a screen offset) and inverse (a pixel of the map image to a coordinate).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "map/FastTrig.h"
#include "station/MapPoint.h"

namespace aerotrace {

// Nautical miles per pixel at zoom scale s are 57 / s; the globe's radius is 3424 NM.
constexpr double kEarthRadiusNM = 3424.0;
constexpr double kNMPerPixelAtScale1 = 57.0;
// Pixels per radian of arc at the centre are 60 * s.
constexpr double kPixelsPerRadianAtScale1 = 60.0;
// Points farther than 6 pi / s (times the resolution factor) from the centre stay hidden:
// far beyond the image edges, and it keeps projected offsets small.
constexpr double kVisibleArcAtScale1 = 18.849555921538759;

// Caches the cosine and sine of a point's latitude; call whenever the latitude is set.
inline void sincos(MapPoint& p) {
    p.cosLat = std::cos(p.latitude);
    p.sinLat = std::sin(p.latitude);
}

// Nearest integer, halves to the even neighbour (the program's rounding of reals).
inline int64_t roundEven(double v) {
    return std::llrint(v);
}

// The same for screen offsets, without a library call: adding 1.5 * 2^52 rounds v in the
// default rounding mode (nearest, halves to even) and leaves it in the low mantissa bits.
// Exact for |v| < 2^31; projected offsets stay far below that.
inline int32_t roundPixel(double v) {
    const double shifted = v + 6755399441055744.0;
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return int32_t(uint32_t(bits));
}

// The view as the forward projection needs it, computed once per projection pass.
struct Projection {
    double centerLon = 0;
    double sinCenterLat = 0;
    double cosCenterLat = 1;
    double pixelsPerRadian = 6000;  // 60 * s
    double minCosDistance = 0;      // cosine of the largest visible distance from the centre

    static Projection make(double centerLat, double centerLon, double zoomScale,
                           int resolutionFactor);
    static Projection make(double sinCenterLat, double cosCenterLat, double centerLon,
                           double zoomScale, int resolutionFactor);

    // Sets visible, and x and y when visible; a hidden point keeps its old x and y.
    void movepunkt(MapPoint& p) const {
        const double near = sinCenterLat * p.sinLat;
        const double across = cosCenterLat * p.cosLat;
        // The cosine of the distance is near + across * cos(dLon), never above
        // near + |across|: most far points are hidden without any trigonometry.
        if (near + std::fabs(across) < minCosDistance) {
            hide(p);
            return;
        }
        double sinDLon, cosDLon;
        fastSinCos(p.longitude - centerLon, sinDLon, cosDLon);
        if (near + across * cosDLon < minCosDistance) {
            hide(p);
            return;
        }
        p.visible = true;
        p.x = roundPixel(sinDLon * p.cosLat * pixelsPerRadian);
        p.y = -roundPixel((cosCenterLat * p.sinLat - sinCenterLat * p.cosLat * cosDLon) *
                          pixelsPerRadian);
    }

    // A point that is hidden already is not written again, so a pass over a large list
    // of far-off points leaves its memory clean.
    static void hide(MapPoint& p) {
        if (p.visible) p.visible = false;
    }

    void project(std::span<MapPoint> points) const {
        for (MapPoint& p : points) movepunkt(p);
    }
};

// Turns a point given about the display centre (latitude slot: pi/2 minus the angular distance
// from the centre; longitude slot: the azimuth from screen-down towards screen-right) into
// geographic latitude and longitude, in place.
void Rotation(double& latitude, double& longitude, double centerLat, double centerLon);

// The inverse projection of pixel (px, py) of a map image of width x height pixels: longitude
// and latitude set and visible true when the pixel lies on the globe, else 0/0 and not visible.
MapPoint xy2koord(double px, double py, int width, int height, double centerLat, double centerLon,
                  double zoomScale);

// Distance of pixel (px, py) from the image centre in nautical miles of the screen plane.
double pixelDistanceNM(double px, double py, int width, int height, double zoomScale);

}  // namespace aerotrace
