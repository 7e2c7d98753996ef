#pragma once
// The map image: shows the scene's picture and hands the mouse, the wheel and its size to the
// view and the scene. While it lives it is the station's map outlet. MapButtons are the move
// and zoom buttons that go beside it.
#include <QWidget>

#include "map/MapScene.h"

namespace aerotrace {

class Station;
class MapOutlet;

class MapWidget : public QWidget {
    Q_OBJECT
  public:
    explicit MapWidget(Station& station, QWidget* parent = nullptr);
    ~MapWidget() override;

    MapScene& scene() { return scene_; }

  signals:
    // The view's status-bar texts, labels or enabled commands (MapView::texts) changed.
    void viewTextsChanged();
    // A double click on the map: the window maximises or normalises the map (the view's
    // Image1DblClick with the window's layout).
    void maximiseToggled();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QPoint surfacePoint(QPointF widgetPoint) const;

    Station& station_;
    MapScene scene_;
    MapOutlet* previousOutlet_;
    int wheelRemainder_ = 0;
};

// "move world down/up/to the left/to the right", "zoom in", "zoom out".
class MapButtons : public QWidget {
    Q_OBJECT
  public:
    explicit MapButtons(Station& station, QWidget* parent = nullptr);
};

}  // namespace aerotrace
