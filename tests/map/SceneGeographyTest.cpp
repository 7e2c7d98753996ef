// The geography of the static layer: airports with runways and ILS, towns, state names.
#include "SceneFixture.h"

namespace aerotrace::test {
namespace {

// Each test places records straight into station.maps, switches on the layer it needs, renders and
// probes pixels for that layer's colour.
class SceneGeographyTest : public SceneFixture {
  protected:
    // Pixels of a colour along the straight line from a to b, ends left out.
    int alongLine(QPoint a, QPoint b, uint32_t bgr) const {
        // One sample per pixel of the longer axis. From (0,0) to (10,5) the loop runs i = 2 to 8,
        // with i = 3 at (3,1). Equal points give steps 0 and no pass, so nothing is divided by
        // zero.
        const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        int n = 0;
        for (int i = 2; i < steps - 1; ++i) {
            const QPoint p(a.x() + (b.x() - a.x()) * i / steps,
                           a.y() + (b.y() - a.y()) * i / steps);
            n += bgrAt(p) == bgr;
        }
        return n;
    }
};

TEST_F(SceneGeographyTest, RunwaysSolidOrDottedAndIlsOnlyWhenChosen) {
    options.airports = true;
    AirportRecord* airport = station.maps.airports.append();
    airport->icao = "EDFH";
    airport->position = at(50.0, 8.0);
    airport->runways[0].designator = "03";
    airport->runways[0].endA = at(49.9, 7.9);
    airport->runways[0].endB = at(50.1, 7.9);
    airport->runways[1].designator = "21";
    airport->runways[1].endA = at(49.9, 8.1);
    airport->runways[1].endB = at(50.1, 8.1);
    airport->runways[1].type = 2;  // dotted
    IlsSlot& ils = station.maps.airports.ils(0)[0];
    ils.designator = "03";
    // Three north-south pairs: i % 2 picks latitude 49.7 or 49.85 and i / 2 the longitude, so i =
    // 3 is (49.85, 7.75).
    for (int i = 0; i < 6; ++i) ils.points[i] = at(49.7 + (i % 2) * 0.15, 7.7 + (i / 2) * 0.05);
    station.maps.ilsCount = 1;
    render();

    const uint32_t colour = options.colours.airports;
    const int solid = alongLine(pixelOf(49.9, 7.9), pixelOf(50.1, 7.9), colour);
    const int dotted = alongLine(pixelOf(49.9, 8.1), pixelOf(50.1, 8.1), colour);
    // y grows downwards, so south minus north is positive. alongLine takes length - 3 samples
    // here, so the solid check allows one miss.
    const int length = pixelOf(49.9, 7.9).y() - pixelOf(50.1, 7.9).y();
    EXPECT_GE(solid, length - 4);
    EXPECT_GT(dotted, 3);
    EXPECT_LT(dotted, solid * 3 / 4);
    EXPECT_EQ(alongLine(pixelOf(49.7, 7.7), pixelOf(49.85, 7.7), colour), 0);  // ILS off

    options.airportIls = true;
    render();
    EXPECT_GT(alongLine(pixelOf(49.7, 7.7), pixelOf(49.85, 7.7), colour), 3);
}

TEST_F(SceneGeographyTest, TownCircleGrowsWithItsPopulationAndShowsItsClass) {
    options.towns = true;
    TownRecord* town = station.maps.towns.append();
    town->point = at(50.0, 8.0);
    town->townClass = 'C';
    town->populationB = 1.0;  // millions: radius sqrt(1) * 100 * 20 / 200 = 10 at s = 100
    TownRecord* small = station.maps.towns.append();
    small->point = at(49.5, 8.0);
    small->townClass = 'D';
    small->populationB = 0.0;  // the smallest circle: W div 120 = 3
    render();
    dump("towns");
    const uint32_t colour = options.colours.towns;
    const QPoint c = pixelOf(50.0, 8.0), d = pixelOf(49.5, 8.0);
    EXPECT_EQ(bgrAt(c + QPoint(10, 0)), colour);
    EXPECT_EQ(bgrAt(c + QPoint(0, 10)), colour);
    EXPECT_EQ(bgrAt(d + QPoint(3, 0)), colour);
    // The class letter above and right of the centre (s > 50).
    EXPECT_GT(countColour(QRect(c + QPoint(-4, -6), QSize(8, 7)), colour), 5);
    // The town lies at the view's centre, so c still holds at the new zoom. The circle shrinks to
    // a radius of about 3, while the box covers rows -6 to -4, so the outline is not counted.
    view.setZoomLevel(MapView::kMinZoomLevel);  // s = 21: no letters
    EXPECT_EQ(countColour(QRect(c + QPoint(-4, -6), QSize(4, 3)), colour), 0);
}

TEST_F(SceneGeographyTest, StateNameStartsBesideItsPoint) {
    options.stateNames = true;
    TLandKoordinaten* label = station.maps.StateLabels.append();
    label->point = at(50.0, 8.0);
    label->name = "Hessen";
    render();
    const QPoint c = pixelOf(50.0, 8.0);
    const uint32_t colour = options.colours.stateNames;
    // This box starts 4 pixels left of the point. The next one ends 6 pixels left of it and must
    // stay empty, which text centred on the point would break.
    EXPECT_GT(countColour(QRect(c.x() - 4, c.y() - 6, 40, 13), colour), 30);
    EXPECT_EQ(countColour(QRect(c.x() - 30, c.y() - 6, 25, 13), colour), 0);
}

}  // namespace
}  // namespace aerotrace::test
