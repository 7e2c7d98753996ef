// The aircraft layer: tracks, symbols, labels, markers, the text overlay and the click.
#include "SceneFixture.h"
#include "map/AircraftIcons.h"

namespace aerotrace::test {
namespace {

class SceneAircraftTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        options.showPredictedPosition = false;
        options.colourByAltitude = false;  // symbols and labels in the aircraft's colour
        options.label = LabelFormat::None;
    }

    // The pixels that `text` alone, drawn with its top-left corner at `at`, turns to `bgr`.
    QImage textAlone(const std::string& text, QPoint at, uint32_t bgr) const {
        QImage image(scene.picture().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ScenePainter p(painter, 0, 0, 1, &image);
        p.setTextColour(bgr);
        p.text(at.x(), at.y(), text);
        return image;
    }
    // Every pixel of the text alone is in the picture, in the text's colour.
    void expectText(const std::string& text, QPoint at, uint32_t bgr) const {
        const QImage alone = textAlone(text, at, bgr);
        int inked = 0, missing = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++inked;
                    if (scene.picture().pixel(x, y) != alone.pixel(x, y)) ++missing;
                }
        EXPECT_GT(inked, 10) << text;
        EXPECT_EQ(missing, 0) << "\"" << text << "\" at " << at.x() << "," << at.y();
    }
};

TEST_F(SceneAircraftTest, TrackSegmentsTakeTheAltitudeAtTheirEnd) {
    // 0 ft, then 10,000 ft 0.5 degrees east, then 40,000 ft a further 0.5 degrees east.
    addAircraft(0x3C0001, {{50, 7.0, 0}, {50, 7.5, 10000}, {50, 8.0, 40000}});
    options.symbol = SymbolMode::Circle;
    options.colourByAltitude = true;
    render();
    dump("track");
    const QPoint a = pixelOf(50, 7.0), b = pixelOf(50, 7.5), c = pixelOf(50, 8.0);
    // 10,000 ft: red 127, green 128 (128 from 127.5, the half to the even neighbour).
    EXPECT_EQ(altitudeColour(10000), 0x00807Fu);
    EXPECT_EQ(bgrAt((a + b) / 2), altitudeColour(10000));
    EXPECT_EQ(bgrAt((b + c) / 2), 0xFF0000u);  // 40,000 ft and above: blue
    // Without colouring by altitude the track keeps the aircraft's colour.
    options.colourByAltitude = false;
    render();
    EXPECT_EQ(bgrAt((a + b) / 2), station.planes[0].colour);
}

// Between two changes of the view the tracks are drawn as they grow; a track that vanishes
// takes its line with it.
TEST_F(SceneAircraftTest, TracksGrowBetweenRedrawsAndVanishWithTheirAircraft) {
    options.symbol = SymbolMode::Circle;
    const int slot = addAircraft(0x3C000B, {{50, 7.0, 20000}, {50, 7.3, 20000}});
    render();
    const int rebuilds = scene.trackRebuilds();
    const uint32_t colour = station.planes[slot].colour;
    const QPoint grownMiddle = (pixelOf(50, 7.3) + pixelOf(50, 7.6)) / 2;
    EXPECT_NE(bgrAt(grownMiddle), colour);

    station.tracks.AppendTrackPoint(slot, 50, 7.6, 20000, station.clock.now());
    view.repaintPPI(false, false);
    EXPECT_EQ(bgrAt(grownMiddle), colour);
    EXPECT_EQ(scene.trackRebuilds(), rebuilds);

    // Coloured by altitude from the next drawing on, though that choice redraws nothing.
    options.colourByAltitude = true;
    view.repaintPPI(false, false);
    EXPECT_EQ(bgrAt(grownMiddle), altitudeColour(20000));

    station.planes[slot].used = false;
    view.repaintPPI(false, false);
    EXPECT_EQ(bgrAt(grownMiddle), options.colours.background);
    EXPECT_GT(scene.trackRebuilds(), rebuilds);
}

// An empty sky is drawn once: redraws that would give the same picture leave the widget
// alone, while the first aircraft, its going and a changed static layer are drawn.
TEST_F(SceneAircraftTest, EmptySkyIsNotDrawnAgainUntilSomethingChanges) {
    options.symbol = SymbolMode::Circle;
    int drawings = 0;
    scene.drawn = [&] { ++drawings; };
    render();
    view.repaintPPI(false, false);
    view.repaintPPI(false, false);
    EXPECT_EQ(drawings, 1);

    const int slot = addAircraft(0x3C000C, {{50, 7.0, 20000}, {50, 7.3, 20000}});
    const QPoint middle = (pixelOf(50, 7.0) + pixelOf(50, 7.3)) / 2;
    view.repaintPPI(false, false);
    EXPECT_EQ(drawings, 2);
    EXPECT_EQ(bgrAt(middle), station.planes[slot].colour);

    station.planes[slot].used = false;
    view.repaintPPI(false, false);
    view.repaintPPI(false, false);
    EXPECT_EQ(drawings, 3);
    EXPECT_EQ(bgrAt(middle), options.colours.background);

    options.rangeRings = true;
    view.repaintPPI(false, true);
    EXPECT_EQ(drawings, 4);
}

TEST_F(SceneAircraftTest, AircraftSymbolIsTheIconOfItsHeadingAtItsPosition) {
    struct Case {
        double heading;
        int symbolClass;
    };
    const Case cases[] = {{0, 1}, {91, 0}, {225, 2}, {300, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        station.planes.reset();
        const int slot = addAircraft(0x3C0002, {{50, 8.1, 30000}}, c.heading, 400);
        station.planes[slot].symbolClass = c.symbolClass;
        render();
        dump(("symbol" + std::to_string(int(c.heading))).c_str());
        const AircraftIconSet& set = *aircraftIconSet(c.symbolClass);
        const QPoint corner = pixelOf(50, 8.1) - QPoint(set.corner, set.corner);
        // Every opaque pixel of the icon is in the picture where the icon belongs.
        const QImage& icon = set.pictures[aircraftIconIndex(c.heading * kDeg)];
        int opaque = 0, wrong = 0;
        for (int y = 0; y < set.size; ++y)
            for (int x = 0; x < set.size; ++x) {
                if (qAlpha(icon.pixel(x, y)) != 255) continue;
                ++opaque;
                if (scene.picture().pixel(corner + QPoint(x, y)) != icon.pixel(x, y)) ++wrong;
            }
        EXPECT_GT(opaque, 20);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AircraftIcons, EachIsTheFirstTurnedByTenDegreesPerStep) {
    for (int symbolClass = 0; symbolClass < 4; ++symbolClass) {
        const AircraftIconSet& set = *aircraftIconSet(symbolClass);
        const QImage& first = set.pictures[0];
        auto turned = [&](double degrees) {
            QImage image(first.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(set.corner, set.corner);
            painter.rotate(degrees);
            painter.translate(-set.corner, -set.corner);
            painter.drawImage(0, 0, first);
            return image;
        };
        auto difference = [](const QImage& a, const QImage& b) {
            long sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
            return sum;
        };
        for (int index : {5, 9, 18, 27}) {
            int best = -1;
            long bestDifference = 0;
            for (int step = 0; step < 36; ++step) {
                const long d = difference(set.pictures[index], turned(step * 10.0));
                if (best < 0 || d < bestDifference) best = step, bestDifference = d;
            }
            EXPECT_EQ(best, index) << "set " << symbolClass;
        }
        int top = set.size;
        for (int y = 0; y < set.size && top == set.size; ++y)
            for (int x = 0; x < set.size; ++x)
                if (qAlpha(first.pixel(x, y)) > 64) {
                    EXPECT_NEAR(x, set.corner, 1) << "set " << symbolClass;
                    top = y;
                    break;
                }
        EXPECT_LT(top, set.corner - set.size / 3) << "set " << symbolClass;
    }
    EXPECT_EQ(aircraftIconSet(4), nullptr);
}

TEST(AircraftIconIndex, TenDegreeSteps) {
    struct Case {
        double degrees;
        int index;
    };
    // Icon i shows headings 10 i .. 10 i + 9; an exact multiple of 10 is a half-way case
    // that goes to the even neighbour.
    const Case cases[] = {{355, 35}, {4, 0},    {0, 0},    {91, 9},
                          {90, 8},   {180, 18}, {-90, 26}, {359.6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(aircraftIconIndex(c.degrees * kDeg), c.index) << c.degrees;
}

TEST_F(SceneAircraftTest, LabelsSitBesideTheSymbolInEachFormat) {
    options.symbol = SymbolMode::Circle;  // label offset 0
    options.randomLabelColour = false;
    const uint32_t ink = options.colours.aircraftLabel;
    const int slot = addAircraft(0x3C0003, {{50, 8, 35000}}, 90, 128);
    PlaneRecord& plane = station.planes[slot];
    plane.verticalRate = 640;
    plane.ident = "DLH4AB  ";
    plane.squawk = 01234;
    plane.squawkText = "1234";
    const QPoint at = pixelOf(50, 8);
    const std::string number = std::to_string(slot);

    options.label = LabelFormat::TwoLines;
    render();
    dump("label2");
    expectText(number, at + QPoint(3, -6), ink);
    expectText("F350+  128", at + QPoint(3, 6), ink);

    options.label = LabelFormat::FourLines;
    render();
    dump("label4");
    expectText(number + "  DLH4AB", at + QPoint(5, -6), ink);
    expectText("<3C0003>", at + QPoint(5, 6), ink);
    expectText("F350+", at + QPoint(5, 18), ink);
    expectText("128  H90", at + QPoint(41, 18), ink);
    expectText("Sqk: 1234", at + QPoint(5, 30), ink);

    // Below the transition altitude the altitude is given in feet; on the ground "ground".
    plane.altitude = 5000;
    options.label = LabelFormat::ThreeLines;
    render();
    expectText("5000+", at + QPoint(5, 18), ink);
    plane.airborne = false;
    render();
    expectText("ground+", at + QPoint(5, 18), ink);
}

TEST_F(SceneAircraftTest, InterrogatorMarkIsDrawnOnceBelowTheLabel) {
    options.symbol = SymbolMode::Circle;
    options.label = LabelFormat::FourLines;
    options.randomLabelColour = false;
    const int slot = addAircraft(0x3C0004, {{50, 8, 20000}});
    station.planes[slot].interrogator = 20;  // "SI-4"
    const QPoint at = pixelOf(50, 8);
    render();
    expectText("INT=SI-4", at + QPoint(3, 42), options.colours.aircraftLabel);
    EXPECT_EQ(station.planes[slot].interrogator, -1);

    // A filter for another code marks nothing and keeps the code.
    station.planes[slot].interrogator = 3;
    options.interrogatorFilter = 7;
    render();
    EXPECT_EQ(station.planes[slot].interrogator, 3);
    // A filter for its code marks it.
    options.interrogatorFilter = 3;
    render();
    EXPECT_EQ(station.planes[slot].interrogator, -1);
}

TEST_F(SceneAircraftTest, StaleAircraftIsCrossedOrHidden) {
    options.symbol = SymbolMode::Circle;
    const int slot = addAircraft(0x3C0005, {{50, 8, 20000}});
    station.planes[slot].stale = true;
    const QPoint at = pixelOf(50, 8);
    const uint32_t colour = station.planes[slot].colour;
    render();
    EXPECT_EQ(bgrAt(at + QPoint(5, 5)), colour);
    EXPECT_EQ(bgrAt(at + QPoint(-5, 5)), colour);
    station.options.hideAfter20s = true;
    render();
    EXPECT_EQ(countColour(QRect(at - QPoint(8, 8), at + QPoint(8, 8)), colour), 0);
}

TEST_F(SceneAircraftTest, PredictedPositionMovesTheSymbolAtTheEndOfADottedLine) {
    options.symbol = SymbolMode::Circle;
    options.showPredictedPosition = true;
    // 360 kt north, last position 10 minutes old: predicted 1 degree further north.
    const int slot = addAircraft(0x3C0006, {{49.5, 8, 20000}}, 0, 360);
    station.clock.advanceSeconds(600);
    render();
    dump("predicted");
    const QPoint from = pixelOf(49.5, 8), to = pixelOf(50.5, 8);
    const uint32_t colour = station.planes[slot].colour;
    EXPECT_EQ(bgrAt(to + QPoint(3, 0)), colour);
    EXPECT_EQ(bgrAt(to), options.colours.background);
    // Dotted: along the line some pixels are drawn and some are not.
    const int drawn = countColour(QRect(from.x(), to.y() + 10, 1, from.y() - to.y() - 20), colour);
    EXPECT_GT(drawn, 10);
    EXPECT_LT(drawn, from.y() - to.y() - 30);
}

TEST_F(SceneAircraftTest, ClickSelectsWithinTwentyPixelsAndShowsTheOverlay) {
    const int slot = addAircraft(0x3C0007, {{50, 8, 20000}});
    const QPoint at = pixelOf(50, 8);
    render();
    struct Case {
        QPoint offset;
        bool selects;
    };
    const Case cases[] = {{{10, 9}, true}, {{10, 10}, false}, {{-19, 0}, true}, {{0, -20}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x() * 100 + c.offset.y());
        const QPoint click = at + c.offset;
        EXPECT_EQ(scene.Image1MouseDown(click.x(), click.y()), c.selects);
        EXPECT_EQ(station.selection.mapSelected, c.selects ? slot : -1);
        // A miss starts a drag of the map instead.
        EXPECT_EQ(view.dragActive, !c.selects);
        scene.Image1MouseUp();
    }
    // Selected: the circle of radius 15 and the overlay's first row.
    scene.Image1MouseDown(at.x(), at.y());
    dump("selected");
    EXPECT_EQ(bgrAt(at + QPoint(15, 0)), station.planes[slot].colour);
    expectText("Nr.", {5, 13}, options.colours.textOverlay);
    expectText("ICAO24", {5, 29}, options.colours.textOverlay);
    expectText("3C0007", {50, 29}, options.colours.textOverlay);
}

TEST_F(SceneAircraftTest, NearestAircraftWinsAndEqualDistanceGoesToTheHigherSlot) {
    const int a = addAircraft(0x3C0008, {{50, 8, 20000}});
    const int b = addAircraft(0x3C0009, {{50, 8, 20000}});
    const int c = addAircraft(0x3C000A, {{50, 8.1, 20000}});
    render();
    const QPoint at = pixelOf(50, 8);
    scene.Image1MouseDown(at.x(), at.y());
    EXPECT_EQ(station.selection.mapSelected, std::max(a, b));
    const QPoint near = pixelOf(50, 8.1) - QPoint(2, 0);
    scene.Image1MouseDown(near.x(), near.y());
    EXPECT_EQ(station.selection.mapSelected, c);
}

}  // namespace
}  // namespace aerotrace::test
