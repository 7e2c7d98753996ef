#pragma once
// A station with its map scene drawing into a small picture, and helpers to place aircraft and
// to read the picture's pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <numbers>

#include "map/MapScene.h"
#include "map/Projection.h"
#include "map/ScenePainter.h"
#include "station/Station.h"

namespace aerotrace::test {

constexpr double kDeg = std::numbers::pi / 180;

// A point on the map at a latitude and longitude in degrees.
inline MapPoint at(double latDeg, double lonDeg) {
    MapPoint p;
    p.latitude = latDeg * kDeg;
    p.longitude = lonDeg * kDeg;
    sincos(p);
    return p;
}

class SceneFixture : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
    MapView& view = station.view;
    ViewOptions& options = station.view.options;
    MapScene scene{station};

    static constexpr double kCentreLat = 50.0, kCentreLon = 8.0;

    // A plain picture: only what a test switches on is drawn.
    void SetUp() override {
        station.outlets.map = &scene;
        station.clock.set(46000.5);
        view.surfaceWidth = 400;
        view.surfaceHeight = 300;
        view.setCenter(kCentreLat * kDeg, kCentreLon * kDeg);
        view.NewReceiverPosition(kCentreLat * kDeg, kCentreLon * kDeg);
        options.grid = options.crosshair = options.states = options.stateNames = false;
        options.towns = options.airports = options.receiver = false;
        options.colours.centreText = options.colours.background;  // no centre texts
    }

    void render() { view.repaintPPI(true, true); }

    // A used slot with its track: (lat, lon in degrees, altitude in feet) per point.
    struct Fix {
        double lat, lon;
        int32_t altitude;
    };
    int addAircraft(uint32_t address, std::initializer_list<Fix> track, double headingDeg = -1,
                    double speed = 0) {
        const int slot = station.planes.NewPlane(address);
        EXPECT_LT(slot, station.planes.capacity());
        PlaneRecord& plane = station.planes[slot];
        for (const Fix& f : track) {
            station.tracks.AppendTrackPoint(slot, f.lat, f.lon, f.altitude, station.clock.now());
            plane.latitude = f.lat;
            plane.longitude = f.lon;
            plane.altitude = f.altitude;
        }
        plane.lastPositionTime = station.clock.now();
        plane.heading = headingDeg < 0 ? kUnknownHeading : headingDeg * kDeg;
        plane.speed = speed;
        return slot;
    }

    // Surface pixel of a geographic point (degrees) in the current view.
    QPoint pixelOf(double lat, double lon) {
        MapPoint p;
        p.latitude = lat * kDeg;
        p.longitude = lon * kDeg;
        sincos(p);
        view.movepunkt(p);
        EXPECT_TRUE(p.visible);
        return {view.surfaceWidth / 2 + p.x, view.surfaceHeight / 2 + p.y};
    }

    // 0x00BBGGRR of a pixel.
    uint32_t bgrAt(int x, int y) const {
        const QRgb c = scene.picture().pixel(x, y);
        return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
    }
    uint32_t bgrAt(QPoint p) const { return bgrAt(p.x(), p.y()); }

    // Pixels of colour `bgr` inside a rectangle.
    int countColour(const QRect& r, uint32_t bgr) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (bgrAt(x, y) == bgr) ++n;
        return n;
    }

    // Saves the picture for a look when a test asks for it (AEROTRACE_SCENE_DUMP=folder).
    void dump(const char* name) const {
        if (const char* folder = std::getenv("AEROTRACE_SCENE_DUMP"))
            scene.picture().save(QString(folder) + "/" + name + ".png");
    }
};

}  // namespace aerotrace::test
