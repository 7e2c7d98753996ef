// The start-up window: borderless, the size of its picture, centred, and showing a picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <set>

#include "ui/SplashScreen.h"

namespace aerotrace::test {
namespace {

TEST(SplashScreen, IsABorderlessPictureCentredOnTheScreen) {
    TSplashScreenForm splash(QStringLiteral("small"));
    EXPECT_EQ(splash.size(), QSize(TSplashScreenForm::kWidth, TSplashScreenForm::kHeight));
    EXPECT_EQ(splash.picture().size(), splash.size());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(splash.geometry().center(), screen->geometry().center());

    // Drawn, not blank: the sky, the rings, the aircraft and the lettering.
    const QImage image = splash.picture().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace aerotrace::test
