// The IFF timeline: rows per interrogator, ticks at 20 pixels per second, the restart at the
// right end, the rotation read-out of the mouse, and the window that the decoder feeds.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "decode/IffTimeline.h"
#include "station/Clock.h"
#include "tests/decode/DecodeTestSupport.h"
#include "tests/ui/UiSupport.h"
#include "ui/IffForm.h"

namespace aerotrace::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kShade = 0xF0F0F0;

uint32_t bgrAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

// Pixels of the row's label area (left of the time axis) that are not the background.
int labelInk(const QImage& image, int row) {
    int ink = 0;
    for (int y = 15 * row; y < 15 * row + 15; ++y)
        for (int x = 0; x < IffTimeline::kStartX; ++x)
            if (qGray(image.pixel(x, y)) < 160) ++ink;
    return ink;
}

class IffTimelineTest : public ::testing::Test {
  protected:
    IffTimelineTest() { clock.set(makeDayTime(2026, 5, 1, 12, 0, 0)); }
    Clock clock;
};

TEST_F(IffTimelineTest, RestartShadesEverySecondRowAndFreesTheRows) {
    IffTimeline t(clock);
    t.TimelineRow(9);
    clock.advanceSeconds(3.5);
    t.ResetTimeline(false);
    const QImage& image = t.iffImage();
    ASSERT_EQ(image.size(), QSize(1200, 225));
    for (const auto& [y, colour] : {std::pair{0, kWhite},
                                    {14, kWhite},
                                    {15, kShade},
                                    {29, kShade},
                                    {30, kWhite},
                                    {209, kShade},
                                    {210, kWhite},
                                    {224, kWhite}}) {
        EXPECT_EQ(bgrAt(image, 0, y), colour) << y;
        EXPECT_EQ(bgrAt(image, 1199, y), colour) << y;
    }
    EXPECT_EQ(t.rowCode(0), -1);
    EXPECT_EQ(t.timelineStart(), clock.now());
    EXPECT_EQ(t.startText(), "12:00:03.500");
}

TEST_F(IffTimelineTest, EachCodeKeepsItsLabelledRowUntilTheRowsRunOut) {
    IffTimeline t(clock);
    EXPECT_EQ(t.TimelineRow(36), 0);
    EXPECT_EQ(t.TimelineRow(7), 1);
    EXPECT_EQ(t.TimelineRow(36), 0);
    EXPECT_GT(labelInk(t.iffImage(), 0), 0);
    EXPECT_GT(labelInk(t.iffImage(), 1), 0);
    EXPECT_EQ(labelInk(t.iffImage(), 2), 0);
    for (int code = 40; code < 53; ++code) t.TimelineRow(code);
    EXPECT_EQ(t.rowCode(14), 52);
    // A sixteenth interrogator has no row: its replies are not drawn.
    const QImage before = t.iffImage();
    EXPECT_EQ(t.TimelineRow(60), -1);
    t.AddTimelineEvent(60, 0x0000FF);
    EXPECT_EQ(t.iffImage(), before);
}

TEST_F(IffTimelineTest, TicksStandAtTwentyPixelsPerSecondAndTheRightEndRestarts) {
    IffTimeline t(clock);
    const DayTime start = clock.now();
    EXPECT_EQ(t.TimeToX(start), 30);
    EXPECT_EQ(t.XToTime(230), start + 10 * kOneSecond);

    t.TimelineRow(5);  // row 0
    t.TimelineRow(7);  // row 1
    clock.advanceSeconds(58);
    t.AddTimelineEvent(7, 0x0000FF);  // red
    const QImage& image = t.iffImage();
    EXPECT_EQ(bgrAt(image, 1190, 15), 0x0000FFu);
    EXPECT_EQ(bgrAt(image, 1190, 24), 0x0000FFu);
    EXPECT_EQ(bgrAt(image, 1190, 25), kShade);
    EXPECT_EQ(bgrAt(image, 1190, 14), kWhite);
    EXPECT_EQ(bgrAt(image, 1191, 15), kShade);

    // 59 s is x = 1210: the picture starts again, the rows keep their codes but not their
    // labels, and this reply is not drawn.
    clock.advanceSeconds(1);
    t.AddTimelineEvent(7, 0x0000FF);
    EXPECT_EQ(t.timelineStart(), clock.now());
    EXPECT_EQ(bgrAt(image, 1190, 15), kShade);
    EXPECT_EQ(bgrAt(image, 30, 15), kShade);
    EXPECT_EQ(t.rowCode(1), 7);
    EXPECT_EQ(labelInk(image, 1), 0);
    t.AddTimelineEvent(5, 0xFF0000);
    EXPECT_EQ(bgrAt(image, 30, 0), 0xFF0000u);
}

TEST_F(IffTimelineTest, MouseMeasuresRotationsPerMinuteFromTheMarker) {
    IffTimeline t(clock);
    t.iffImageMouseDown(400);
    EXPECT_EQ(t.startText(), "12:00:18.500");
    t.iffImageMouseMove(400);
    EXPECT_EQ(t.rpmText(), "");  // no distance yet
    const std::pair<int, const char*> cases[] = {
        {600, "6.0"}, {200, "-6.0"}, {480, "15.0"}, {1400, "1.2"}};
    for (const auto& [x, rpm] : cases) {
        t.iffImageMouseMove(x);
        EXPECT_EQ(t.rpmText(), rpm) << x;
    }
    t.iffImageMouseMove(600);
    EXPECT_EQ(t.jetztText(), "12:00:28.500");
}

TEST(IffForm, ShownByItsToolButtonItTicksForEveryAcceptedReply) {
    UiStation u;
    WiredWindow window(u.station);
    TiffForm& form = window.windows().iffForm();
    u.station.outlets.interrogatorTimeline = &form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("IFF-Timeline"));
    EXPECT_EQ(form.size(), QSize(1242, 325));
    EXPECT_EQ(form.iffImage()->size(), QSize(1200, 225));
    EXPECT_FALSE(form.isVisible());

    // The button is a developer control.
    QAction* button = window.action("ToolButton18");
    ASSERT_NE(button, nullptr);
    window.refreshMenus();
    EXPECT_FALSE(button->isVisible());
    u.station.options.developerSwitch = true;
    window.refreshMenus();
    EXPECT_TRUE(button->isVisible());

    // Hidden, it gets nothing: the code's first sightings go uncounted on it.
    const auto reply = [&u](uint32_t address, int code) {
        RawFrame frame = testing::AllCall(address, uint32_t(code));
        frame.time = u.station.clock.now();
        u.station.intake.getnextframe(frame);
        u.station.decoder.Decode();
    };
    for (int i = 0; i < 4; ++i) reply(0x3C0001, 36);
    EXPECT_EQ(form.timeline().rowCode(0), -1);

    form.timeline().TimelineRow(50);
    button->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.timeline().rowCode(0), -1);  // rows freed
    EXPECT_EQ(form.startLabel()->text(), QStringLiteral("12:00:00.000"));

    const int slot = u.plane(0x3C0002);
    u.station.clock.advanceSeconds(2);
    reply(0x3C0002, 36);
    EXPECT_EQ(form.timeline().rowCode(0), 36);
    EXPECT_EQ(bgrAt(form.timeline().iffImage(), 70, 0), u.station.planes[slot].colour);

    // The mouse in the picture: a click 10 s before the pointer reads 6 rotations a minute.
    QTest::mousePress(form.iffImage(), Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(form.iffImage(), Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(form.iffImage(), QPoint(300, 50));
    EXPECT_EQ(form.startLabel()->text(), QStringLiteral("12:00:03.500"));
    EXPECT_EQ(form.jetztLabel()->text(), QStringLiteral("12:00:13.500"));
    EXPECT_EQ(form.rpmLabel()->text(), QStringLiteral("6.0"));
    u.station.outlets.interrogatorTimeline = Outlets().interrogatorTimeline;
}

}  // namespace
}  // namespace aerotrace::test
