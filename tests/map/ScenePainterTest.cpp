// The scene's own writers of lines and text, against the general painter and the picture's
// edges.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>

#include "map/ScenePainter.h"

namespace aerotrace {
namespace {

QImage blank(int w = 120, int h = 60) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int inked(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

TEST(ScenePainter, DirectTextLooksLikeThePaintersText) {
    QImage direct = blank(), general = blank();
    for (QImage* image : {&direct, &general}) {
        QPainter painter(image);
        ScenePainter p(painter, 0, 0, 1, image == &direct ? image : nullptr);
        p.setTextColour(0x000000);
        p.text(4, 10, "F350+  128 <3C0003>");
    }
    if (const char* folder = std::getenv("AEROTRACE_SCENE_DUMP")) {
        direct.scaled(480, 240).save(QString(folder) + "/text_direct.png");
        general.scaled(480, 240).save(QString(folder) + "/text_general.png");
    }
    // The same glyphs; the painter places them at fractional advances, the direct writer at
    // whole pixels, so they may drift apart by a pixel or two over a label.
    auto extent = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        return box;
    };
    EXPECT_GT(inked(general), 100);
    EXPECT_NEAR(inked(direct), inked(general), inked(general) / 10);
    const QRect d = extent(direct), g = extent(general);
    EXPECT_EQ(d.top(), g.top());
    EXPECT_EQ(d.bottom(), g.bottom());
    EXPECT_EQ(d.left(), g.left());
    EXPECT_NEAR(d.right(), g.right(), 3);
}

TEST(ScenePainter, LinesFarBeyondThePictureAreClippedToIt) {
    struct Case {
        QPoint a, b;
        int expectedPixels;  // drawn inside the 120 x 60 picture
    };
    const Case cases[] = {
        {{-100000, 30}, {100000, 30}, 120},           // across the whole row
        {{60, -INT_MAX / 2}, {60, INT_MAX / 2}, 60},  // a column, ends near the integer limits
        {{-50, -50}, {-10, -10}, 0},                  // wholly outside
        {{10, 10}, {10, 10}, 1},                      // a single pixel
        {{-20, 70}, {200, 70}, 0},                    // below the picture
    };
    for (const Case& c : cases) {
        QImage image = blank();
        QPainter painter(&image);
        ScenePainter p(painter, 0, 0, 1, &image);
        p.setPen(0x0000FF);
        p.line(c.a, c.b);
        painter.end();
        EXPECT_EQ(inked(image), c.expectedPixels) << c.a.x() << "," << c.a.y();
    }
}

TEST(ScenePainter, BreakMarkersAndHiddenPointsLiftThePen) {
    auto point = [](int x, int y, bool visible) {
        MapPoint p;
        p.longitude = p.latitude = 0.1;
        p.x = x;
        p.y = y;
        p.visible = visible;
        return p;
    };
    MapPoint breakMarker = point(0, 0, true);
    breakMarker.longitude = breakMarker.latitude = 0;
    const MapPoint points[] = {point(10, 10, true), point(30, 10, true),  breakMarker,
                               point(30, 40, true), point(50, 40, false), point(70, 40, true),
                               point(90, 40, true)};
    for (bool direct : {true, false}) {
        QImage image = blank();
        QPainter painter(&image);
        ScenePainter p(painter, 0, 0, 1, direct ? &image : nullptr);
        p.setPen(0x000000);
        p.polyline(points);
        painter.end();
        SCOPED_TRACE(direct);
        EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 0));        // first run
        EXPECT_EQ(image.pixel(80, 40), qRgb(0, 0, 0));        // after the hidden point
        EXPECT_EQ(image.pixel(30, 25), qRgb(255, 255, 255));  // nothing to the break marker
        EXPECT_EQ(image.pixel(50, 40), qRgb(255, 255, 255));  // nothing across the hidden one
        EXPECT_EQ(image.pixel(15, 5), qRgb(255, 255, 255));
    }
}

TEST(AltitudeColour, GroundGreenAndBlue) {
    struct Case {
        int32_t feet;
        uint32_t bgr;
    };
    const Case cases[] = {{-1, 0x0000FF},    {0, 0x0000FF},         {10000, 0x00807F},
                          {20000, 0x00FF00}, {30000, 0x807F00},     {40000, 0xFF0000},
                          {40001, 0xFF0000}, {INT32_MIN, 0x0000FF}, {INT32_MAX, 0xFF0000}};
    for (const Case& c : cases) EXPECT_EQ(altitudeColour(c.feet), c.bgr) << c.feet;
}

}  // namespace
}  // namespace aerotrace
