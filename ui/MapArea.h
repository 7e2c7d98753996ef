#pragma once
// The map's place in the main window (`Image1`): forwards the mouse to the view (read-outs,
// dragging, zooming with the right button, the double click that maximises the map) and
// shows the drawing surface in the background colour.
#include <QWidget>

namespace aerotrace {

class Station;

class MapArea : public QWidget {
    Q_OBJECT
  public:
    MapArea(Station& station, QWidget* parent);

  signals:
    // The double click maximised the map or gave the side panel back.
    void layoutChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Station& station_;
};

}  // namespace aerotrace
