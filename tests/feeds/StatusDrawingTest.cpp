// The two status drawings, probed at the pixels their scales fix.
#include <gtest/gtest.h>

#include "feeds/FrameRatePainter.h"
#include "feeds/HeartbeatPainter.h"
#include "station/DayTime.h"

namespace aerotrace::test {
namespace {

// Compares the full pixel value, so a tint near white, such as the pale blue of the grid, counts
// as drawn.
bool white(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

bool columnWhite(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (!white(image, x, y)) return false;
    return true;
}

// The result lies above the input even when the input is itself a step: 10 gives 20 and 1000 gives
// 2000. 2345 goes to the next leading digit, 3000. From 60000 on the next step, 70000, would not
// fit 16 bits, so the scale stops at 65535.
TEST(HeartbeatDrawing, ScaleSteps) {
    const std::pair<uint16_t, uint16_t> cases[] = {
        {0, 10},      {10, 20},      {99, 100},      {100, 200},     {999, 1000},    {1000, 2000},
        {2345, 3000}, {9999, 10000}, {10000, 20000}, {59999, 60000}, {60000, 65535}, {65535, 65535},
    };
    for (auto [in, out] : cases) EXPECT_EQ(nextScaleStep(in), out) << in;
}

// Rows fall by 340 over 1023 units, about one row per three units: 614 gives 404 - 614 * 340 /
// 1023 = 199.9, so row 200. From 1024 on the level is pinned to row 1, a jump from row 64 at 1023.
TEST(HeartbeatDrawing, LevelScale) {
    const std::pair<int, int> cases[] = {{0, 404},  {614, 200}, {617, 199}, {1023, 64},
                                         {1024, 1}, {5000, 1},  {611, 201}};
    for (auto [v, y] : cases) EXPECT_EQ(HeartbeatPainter::levelY(v), y) << v;
}

TEST(HeartbeatDrawing, ErasedRingDrawsFlatLinesAndNoBars) {
    HeartbeatRing ring;
    ring.eraseheartdata();
    HeartbeatPainter painter;
    painter.draw(ring);
    // Zeros still get a scale of 20, although nextScaleStep(0) is 10, so the painter holds a
    // minimum of its own.
    EXPECT_EQ(painter.hScaleLabel, "2000");
    EXPECT_EQ(painter.dScaleLabel, "20");
    EXPECT_EQ(painter.fScaleLabel, "20");
    // Each of the 256 samples takes two columns, so the newest starts at 2 * 255 = 510 and a line
    // that ends on it leaves column 511 white.
    for (int x = 0; x < 512; ++x) {
        // The lines run on the bottom row up to the newest sample at x = 510.
        EXPECT_EQ(white(painter.HImage, x, 99), x == 511) << x;
        EXPECT_EQ(white(painter.FImage2, x, 99), x == 511) << x;
        EXPECT_TRUE(white(painter.HImage, x, 98)) << x;
        EXPECT_TRUE(columnWhite(painter.DImage, x)) << x;
        EXPECT_TRUE(columnWhite(painter.FImage, x)) << x;
        EXPECT_TRUE(columnWhite(painter.UImage, x)) << x;  // both levels below the image
    }
    EXPECT_EQ(painter.label11, "0 send");
    EXPECT_EQ(painter.label12, "0 lost");
}

TEST(HeartbeatDrawing, RingKeepsTheLast256AndDrawsOldestFirst) {
    HeartbeatRing ring;
    for (int i = 0; i < 257; ++i) {
        HeartbeatSample s;
        s.dataErrors = static_cast<uint16_t>(i == 1 ? 40 : 0);  // the second report
        // A value found in the newest sample alone, so that label10 and the scale of 4000 show
        // which sample they were taken from.
        s.receivedFrames = static_cast<uint16_t>(i == 256 ? 3000 : 0);
        s.uref = 1024;
        s.marked = i == 256 ? 1 : 0;
        s.headerErrors = 7;
        s.sentFrames = 12;
        s.lostFrames = 3;
        ring.addSample(s);
    }
    // The 257th sample wraps into slot 0. Slot 1 is then both the next to be written and the
    // oldest held, which is where drawing has to start.
    EXPECT_EQ(ring.heartbeatNext, 1);
    HeartbeatPainter painter;
    painter.draw(ring);
    // The first report was overwritten: the second is the oldest, drawn at x = 0 and 1,
    // a full bar on the scale of 50.
    EXPECT_EQ(painter.dScaleLabel, "50");
    EXPECT_FALSE(white(painter.DImage, 0, 22));  // 99 - R(40/50*98) = 21: bar from row 22
    EXPECT_FALSE(white(painter.DImage, 1, 99));
    EXPECT_TRUE(white(painter.DImage, 0, 21));
    // The third report has no data errors, so the bar of the oldest sample must end after its two
    // columns.
    EXPECT_TRUE(columnWhite(painter.DImage, 2));
    // The newest, marked, is red: its received-frames bar on a scale of 4000.
    EXPECT_EQ(painter.fScaleLabel, "4000");
    EXPECT_EQ(painter.FImage.pixel(510, 99), qRgb(255, 0, 0));
    EXPECT_EQ(painter.label10, "3000");
    EXPECT_EQ(painter.label8, "7");
    EXPECT_EQ(painter.label11, "12 send");
    EXPECT_EQ(painter.label12, "3 lost");
    // uref 1024 and more: the top row of the level graph.
    EXPECT_FALSE(white(painter.UImage, 100, 1));
    // Lost frames: one red dot per sample at 99 - R(3/20*98) = 84.
    EXPECT_EQ(painter.FImage2.pixel(100, 84), qRgb(255, 0, 0));
}

// Samples run from oldest to newest, 24 seconds apart from 10:00:00, and all share one offset.
std::vector<FrameRateSample> history(std::initializer_list<int> rates, uint8_t offset = 0) {
    std::vector<FrameRateSample> samples;
    int i = 0;
    for (int r : rates) {
        FrameRateSample s;
        s.rate = r;
        s.urefOffset = offset;
        s.time = makeDayTime(2025, 7, 29, 10, 0, 24 * i++);
        samples.push_back(s);
    }
    return samples;
}

int nonWhiteInColumn(const QImage& image, int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += !white(image, x, y);
    return n;
}

// Row 100 is probed twice. At x = 300 the rate line is near 2850, far above that row, so the grid
// shows there; at x = 799 the rate line lies on the grid line and must be painted over it.
TEST(FrameRateDrawing, RangeAndGrid) {
    auto samples = history({1200, 3400, 2000});
    FrameRatePainter painter;
    painter.makegrafik(samples.data(), static_cast<int>(samples.size()));
    EXPECT_EQ(painter.rateBottom, 0);
    EXPECT_EQ(painter.rateTop, 4000);
    EXPECT_EQ(FrameRatePainter::rateGridStep(4000), 2000);
    // Grid at 0, 2000 and 4000: rows 200 (outside), 100 and 0.
    EXPECT_EQ(painter.ImageR.pixel(300, 100), qRgb(0x80, 0xC0, 0xFF));
    // Three samples make two intervals across columns 0 to 799, which puts the last sample exactly
    // on the right edge.
    EXPECT_EQ(painter.horizontalScale, 799.0 / 2);
    // Blue rate line ends at 2000 -> row 100 at the right edge.
    EXPECT_EQ(painter.ImageR.pixel(799, 100), qRgb(0, 0, 255));
    EXPECT_EQ(painter.label2, "2000 fpm");
    EXPECT_EQ(painter.label1, "10:00:48");
}

// The pairs straddle the limits: 499 and 500, 3999 and 4000, 63999 and 64000. The step does not
// grow throughout; it drops from 16000 to 5000 at 64000.
TEST(FrameRateDrawing, GridSteps) {
    const std::pair<int, int> cases[] = {{100, 100},    {499, 100},     {500, 250},
                                         {3999, 1000},  {4000, 2000},   {63999, 16000},
                                         {64000, 5000}, {1000000, 5000}};
    for (auto [d, step] : cases) EXPECT_EQ(FrameRatePainter::rateGridStep(d), step) << d;
}

TEST(FrameRateDrawing, NoOffsetNoRedLine) {
    auto samples = history({500, 600, 700, 800});
    FrameRatePainter painter;
    painter.makegrafik(samples.data(), 4);
    // Every row but each seventh column is enough, since a line across the picture passes through
    // many of the probed columns. ASSERT stops at the first red pixel instead of reporting
    // thousands.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 800; x += 7)
            ASSERT_NE(painter.ImageR.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    EXPECT_EQ(painter.label3, "");

    auto withOffset = history({500, 600, 700, 800}, 100);
    painter.makegrafik(withOffset.data(), 4);
    // Offsets 80..120 span the height: 100 mV lies on row 100.
    EXPECT_EQ(painter.ImageR.pixel(400, 100), qRgb(255, 0, 0));
    EXPECT_EQ(painter.label3, "100 mV");
}

// A mark depends on the hour being greater than that of the sample before: 22 to 23 qualifies, 23
// to 0 does not.
TEST(FrameRateDrawing, HourMarksWhereTheHourGrows) {
    auto samples = history({100, 100, 100, 100, 100});
    samples[0].time = makeDayTime(2025, 7, 29, 22, 59, 40);
    samples[1].time = makeDayTime(2025, 7, 29, 23, 0, 4);  // hour grows: a mark at i = 1
    samples[2].time = makeDayTime(2025, 7, 29, 23, 59, 50);
    samples[3].time = makeDayTime(2025, 7, 30, 0, 0, 14);  // midnight: no mark
    samples[4].time = makeDayTime(2025, 7, 30, 0, 0, 38);
    FrameRatePainter painter;
    painter.makegrafik(samples.data(), 5);
    // With five samples the scale is 799 / 4 = 199.75, so samples 1 and 3 fall on columns 200 and
    // 599.
    const int at1 = static_cast<int>(std::nearbyint(1 * painter.horizontalScale));
    const int at3 = static_cast<int>(std::nearbyint(3 * painter.horizontalScale));
    EXPECT_EQ(painter.ImageR.pixel(at1, 10), qRgb(0x80, 0x80, 0x80));
    // The column cannot be wholly white, because the grid and the rate line cross it; the limit of
    // 20 leaves room for them.
    EXPECT_LT(nonWhiteInColumn(painter.ImageR, at3), 20);
}

TEST(FrameRateDrawing, FewerThanTwoSamplesLeaveThePicture) {
    auto samples = history({1000, 2000});
    FrameRatePainter painter;
    painter.makegrafik(samples.data(), 2);
    // QImage shares its pixels until one side is painted on, so this copy keeps the picture as it
    // was before the second call.
    const QImage before = painter.ImageR;
    painter.makegrafik(samples.data(), 1);
    EXPECT_EQ(painter.ImageR, before);
}

TEST(FrameRateDrawing, MouseShowsTheSampleUnderIt) {
    auto samples = history({100, 200, 300, 400});
    samples[1].perAircraft = 3;
    samples[2].perAircraft = 4;
    samples[3].perAircraft = 6;
    FrameRatePainter painter;
    painter.mouseMove(samples.data(), 4, 300);  // no drawing yet: nothing shown
    EXPECT_EQ(painter.label2, "");
    painter.makegrafik(samples.data(), 4);
    // The first sample, whose perAircraft was not set here, stays out of the average: dividing by
    // four would give 3.
    EXPECT_EQ(painter.label4, "4 fpma");        // R(13 / 3)
    // The position is rounded to the nearest sample; cutting off 0.999 would pick sample 0 and
    // show 100 fpm.
    painter.mouseMove(samples.data(), 4, 266);  // 266 / 266.33 -> sample 1
    EXPECT_EQ(painter.label2, "200 fpm");
    // The average is cleared while a single sample is shown, even though sample 1 has a
    // perAircraft of 3.
    EXPECT_EQ(painter.label4, "");
}

}  // namespace
}  // namespace aerotrace::test
