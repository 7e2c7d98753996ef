/*
 * Prepares the constants of the forward projection and carries out the inverse one, from a pixel
 * back to a coordinate. For the inverse, the pixel's distance from the image centre is measured in
 * the screen plane and compared with the globe's radius. A pixel on the globe becomes an angular
 * distance and an azimuth about the centre, which Rotation turns in place into latitude and
 * longitude. Centre angles are in radians, and the zoom scale is a divisor throughout, so it must
 * not be zero.
 */
#include "map/Projection.h"

#include <algorithm>
#include <numbers>

namespace aerotrace {

Projection Projection::make(double centerLat, double centerLon, double zoomScale,
                            int resolutionFactor) {
    return make(std::sin(centerLat), std::cos(centerLat), centerLon, zoomScale, resolutionFactor);
}

Projection Projection::make(double sinCenterLat, double cosCenterLat, double centerLon,
                            double zoomScale, int resolutionFactor) {
    Projection p;
    p.centerLon = centerLon;
    p.sinCenterLat = sinCenterLat;
    p.cosCenterLat = cosCenterLat;
    p.pixelsPerRadian = kPixelsPerRadianAtScale1 * zoomScale;
    // At scale 24 and factor 1 the limit is 0.785 radians, or 45 degrees, and its cosine 0.707.
    // Past pi/2 the cosine would turn negative and let points on the far side through.
    const double limit = kVisibleArcAtScale1 / zoomScale * resolutionFactor;
    // Beyond the rim nothing is visible; the rim itself is (cos of pi/2 taken as exactly 0).
    p.minCosDistance = limit >= std::numbers::pi / 2 ? 0.0 : std::cos(limit);
    return p;
}

void Rotation(double& latitude, double& longitude, double centerLat, double centerLon) {
    const double c = std::numbers::pi / 2 - latitude;
    const double a = longitude;
    // Row vector (X, Y, Z, 1) times Ry(pi/2 - centerLat) times Rz(centerLon); the
    // homogeneous weight stays 1 through both rotations.
    const double x = std::sin(c) * std::cos(a);
    const double y = std::sin(c) * std::sin(a);
    const double z = std::cos(c);

    // A point at distance 0 has x = y = 0 and z = 1; the tilt takes it to z1 = sin(centerLat), the
    // centre itself.
    const double tilt = std::numbers::pi / 2 - centerLat;
    const double x1 = x * std::cos(tilt) + z * std::sin(tilt);
    const double y1 = y;
    const double z1 = -x * std::sin(tilt) + z * std::cos(tilt);

    const double x2 = x1 * std::cos(centerLon) - y1 * std::sin(centerLon);
    const double y2 = x1 * std::sin(centerLon) + y1 * std::cos(centerLon);

    longitude = std::atan2(y2, x2);
    latitude = std::numbers::pi / 2 - std::acos(std::clamp(z1, -1.0, 1.0));
}

double pixelDistanceNM(double px, double py, int width, int height, double zoomScale) {
    const double dx = px - width / 2.0;
    const double dy = py - height / 2.0;
    return std::sqrt(dx * dx + dy * dy) * kNMPerPixelAtScale1 / zoomScale;
}

MapPoint xy2koord(double px, double py, int width, int height, double centerLat, double centerLon,
                  double zoomScale) {
    MapPoint result;
    const double d = pixelDistanceNM(px, py, width, height, zoomScale);
    // Negated so that a NaN distance also counts as off the globe.
    if (!(d < kEarthRadiusNM)) {
        sincos(result);
        return result;
    }
    const double toUnit = kNMPerPixelAtScale1 / zoomScale / kEarthRadiusNM;
    const double rho = d / kEarthRadiusNM;
    const double xr = (px - width / 2.0) * toUnit;
    const double yr = (py - height / 2.0) * toUnit;
    // rho is the sine of the angle from the centre, so acos yields pi/2 minus that angle: 1712 NM
    // gives rho 0.5 and 60 degrees, a point 30 degrees from the centre.
    double latitude = std::acos(rho);
    double longitude = std::atan2(xr, yr);
    Rotation(latitude, longitude, centerLat, centerLon);
    result.latitude = latitude;
    result.longitude = longitude;
    result.visible = true;
    sincos(result);
    return result;
}

}  // namespace aerotrace
