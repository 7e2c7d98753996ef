// What the "GPS Data" window shows: the sky plot's satellites by azimuth and elevation in
// their signal colours, and the value labels' texts and colours.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>

#include "gps/GpsTexts.h"
#include "gps/SkyPlot.h"

namespace aerotrace {
namespace {

QColor colourOf(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

TEST(SkyPlot, SatellitesStandByAzimuthAndElevation) {
    const struct {
        int azimuth, elevation, x, y;
    } cases[] = {
        {90, 0, 190 + 180, 190},   // east on the horizon: the outer circle
        {0, 45, 190, 190 - 90},    // north, halfway up
        {180, 90, 190, 190},       // the zenith
        {270, 60, 190 - 60, 190},  // west
        {45, 0, 190 + 127, 190 - 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.azimuth) + "/" + std::to_string(c.elevation));
        const SkyPlot::Point p = SkyPlot::position({7, c.elevation, c.azimuth, 40});
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    // Whatever a receiver sent, the point stays a number to draw.
    const SkyPlot::Point far = SkyPlot::position({7, -2147483647, 45, 40});
    EXPECT_LT(std::abs(far.x), 2'000'000);
}

TEST(SkyPlot, TrackedSatellitesAreFilledInTheirSignalColour) {
    EXPECT_EQ(SkyPlot::signalColour(100), 0x00FF00u);  // green
    EXPECT_EQ(SkyPlot::signalColour(0), 0x0000FFu);    // red
    EXPECT_EQ(SkyPlot::signalColour(40), 0x6600u | 153u);
    EXPECT_EQ(SkyPlot::signalColour(-1), 0x0000FFu);  // untracked: as weak as can be

    GpsFix fix;
    fix.markSatellitesEmpty();
    fix.satellites[0] = {12, 0, 90, 40};    // east on the horizon, tracked
    fix.satellites[16] = {5, 30, 135, -1};  // south-east, not tracked: at (275, 275)
    SkyPlot plot;
    plot.draw(fix);
    const QImage& img = plot.GpsImage;
    ASSERT_EQ(img.size(), QSize(380, 380));
    EXPECT_EQ(img.pixelColor(367, 187), colourOf(SkyPlot::signalColour(40)));  // filled
    EXPECT_EQ(img.pixelColor(275, 275), QColor(Qt::white));                    // hollow
    int rim = 0;
    for (int y = 269; y <= 281; ++y)
        for (int x = 269; x <= 281; ++x)
            rim += img.pixelColor(x, y) == colourOf(SkyPlot::signalColour(-1));
    EXPECT_GT(rim, 12);
    // The cross through the centre, and the innermost circle 45 pixels around it.
    EXPECT_EQ(img.pixelColor(10, 190), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(190, 375), QColor(Qt::black));
    int x = 191;
    while (x < 380 && img.pixelColor(x, 150) == QColor(Qt::white)) ++x;
    EXPECT_NEAR(std::hypot(x - 190, 40), 45, 1.0);
    EXPECT_EQ(img.pixelColor(60, 60), QColor(Qt::white));

    // An empty entry is not drawn.
    fix.satellites[0].number = -1;
    plot.draw(fix);
    EXPECT_EQ(plot.GpsImage.pixelColor(367, 187), QColor(Qt::white));
}

TEST(GpsTexts, LabelsShowTheFixInTheirColours) {
    GpsFix fix;
    fix.latitude = 51.125;
    fix.longitude = -6.5;
    fix.altitude = 44.5;
    fix.speed = 12.5;
    fix.course = 271.6;
    fix.fixMode = 2;
    fix.fixQuality = 4;
    fix.satellitesInUse = 9;
    fix.pdop = 5.5;
    fix.hdop = 10;
    fix.vdop = 10.2;
    fix.fixTime = makeDayTime(2027, 1, 4, 8, 18, 36);
    fix.fixDate = makeDayTime(2027, 1, 4);
    fix.valid = true;
    GpsTexts t = gpsTexts(fix, CoordinateFormat::Decimal);
    EXPECT_EQ(t.LatLabel, (GpsLabelText{"51.1250\xB0", kLabelBlack}));
    EXPECT_EQ(t.LongLabel.text, "-6.5000\xB0");
    EXPECT_EQ(t.AltLabel, (GpsLabelText{"44 m", kLabelBlack}));  // halves to the even one
    EXPECT_EQ(t.SpeedLabel.text, "12 kn");
    EXPECT_EQ(t.DirLabel.text, "272\xB0");
    EXPECT_EQ(t.FixLabel, (GpsLabelText{"2D", kLabelPurple}));
    EXPECT_EQ(t.QualLabel.text, "Real Time Kinematic");
    EXPECT_EQ(t.SatLabel.text, "9");
    EXPECT_EQ(t.PDOPLabel, (GpsLabelText{"6  (3D)", kLabelGreen}));
    EXPECT_EQ(t.HDOPLabel, (GpsLabelText{"10  (2D)", kLabelBlack}));
    EXPECT_EQ(t.VDOPLabel, (GpsLabelText{"10  (1D)", kLabelRed}));
    EXPECT_EQ(t.TimeLabel.text, "08:18:36");
    EXPECT_EQ(t.dateLabel.text, "04:01:2027");
    EXPECT_EQ(t.ValidLabel, (GpsLabelText{"VALID", kLabelBlack}));

    fix = GpsFix{};
    fix.speed = 1;
    fix.fixMode = 7;
    fix.fixQuality = 9;
    t = gpsTexts(fix, CoordinateFormat::Decimal);
    EXPECT_EQ(t.LatLabel.colour, kLabelGray);
    EXPECT_EQ(t.AltLabel.colour, kLabelGray);
    EXPECT_EQ(t.SpeedLabel.text, "--");
    EXPECT_EQ(t.DirLabel.text, "--");
    EXPECT_EQ(t.FixLabel, (GpsLabelText{"7", kLabelBlack}));
    EXPECT_EQ(t.QualLabel.text, "9");
    EXPECT_EQ(t.TimeLabel.text, "--");
    EXPECT_EQ(t.dateLabel.text, "--");
    EXPECT_EQ(t.ValidLabel, (GpsLabelText{"INVALID", kLabelRed}));
    for (const int mode : {0, 1}) {
        fix.fixMode = mode;
        EXPECT_EQ(gpsTexts(fix, CoordinateFormat::Decimal).FixLabel,
                  (GpsLabelText{"no fix", kLabelRed}));
    }
}

}  // namespace
}  // namespace aerotrace
