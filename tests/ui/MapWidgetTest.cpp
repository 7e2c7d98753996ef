// The map widget: it shows the scene at its own size and hands mouse and wheel to the view.
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "tests/map/SceneFixture.h"
#include "ui/MapWidget.h"

namespace aerotrace::test {
namespace {

class MapWidgetTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        widget = std::make_unique<MapWidget>(station);
        widget->resize(360, 240);
        widget->show();
        QApplication::processEvents();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &event);
    }
    void wheel(int delta) {
        QWheelEvent event(QPointF(100, 100), widget->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.get(), &event);
    }
    std::unique_ptr<MapWidget> widget;
};

TEST_F(MapWidgetTest, TheSceneTakesTheWidgetsSizeAndIsItsMapOutlet) {
    EXPECT_EQ(station.outlets.map, &widget->scene());
    EXPECT_EQ(view.surfaceWidth, 360);
    EXPECT_EQ(view.surfaceHeight, 240);
    EXPECT_EQ(widget->scene().picture().size(), QSize(360, 240));
    // What the widget shows is the scene's picture.
    EXPECT_EQ(widget->grab().toImage().convertToFormat(QImage::Format_RGB32),
              widget->scene().picture());
}

TEST_F(MapWidgetTest, WheelZoomsOneStepPerNotch) {
    const int level = view.ZoomLevel();
    wheel(120);
    EXPECT_EQ(view.ZoomLevel(), level + 1);
    wheel(60);  // half a notch waits for its other half
    EXPECT_EQ(view.ZoomLevel(), level + 1);
    wheel(60);
    wheel(-360);
    EXPECT_EQ(view.ZoomLevel(), level - 1);
}

TEST_F(MapWidgetTest, DragMovesTheCentreAndReadOutsFollowTheMouse) {
    int textUpdates = 0;
    QObject::connect(widget.get(), &MapWidget::viewTextsChanged, [&] { ++textUpdates; });
    const double lon = view.CenterLon;
    mouse(QEvent::MouseButtonPress, {180, 120}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view.dragActive);
    mouse(QEvent::MouseMove, {80, 120}, Qt::NoButton, Qt::LeftButton);
    // 100 pixels to the left at s = 100 and 50 degrees north: 100 * 57/100/60 / cos 50 degrees.
    EXPECT_NEAR((view.CenterLon - lon) / kDeg, 0.95 / std::cos(50 * kDeg), 1e-9);
    mouse(QEvent::MouseButtonRelease, {80, 120}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.dragActive);
    EXPECT_GT(textUpdates, 0);
    // 100 pixels from the centre at s = 100: 57 NM.
    mouse(QEvent::MouseMove, {280, 120}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view.texts.statusPanel[1], "Range: 57 NM = 103 km");

    // The right button drags the zoom: up by 12 pixels is two steps in.
    const int level = view.ZoomLevel();
    mouse(QEvent::MouseButtonPress, {50, 150}, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, {50, 138}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(view.ZoomLevel(), level + 2);
}

TEST_F(MapWidgetTest, ButtonsMoveAndZoom) {
    MapButtons buttons(station);
    const double lat = view.CenterLat;
    buttons.findChild<QToolButton*>("ToolButton1")->click();  // "move world down"
    EXPECT_GT(view.CenterLat, lat);
    const int level = view.ZoomLevel();
    buttons.findChild<QToolButton*>("ToolButton6")->click();  // "zoom out"
    EXPECT_EQ(view.ZoomLevel(), level - 1);
    EXPECT_EQ(buttons.findChild<QToolButton*>("ToolButton5")->toolTip(), "zoom in");
}

}  // namespace
}  // namespace aerotrace::test
