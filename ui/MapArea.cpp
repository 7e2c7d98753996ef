/*
 * Passes mouse input in widget coordinates straight to the station's view and paints only a framed
 * background in the view's colour.
 */
#include "ui/MapArea.h"

#include <QMouseEvent>
#include <QPainter>

#include "station/Station.h"

namespace aerotrace {

MapArea::MapArea(Station& station, QWidget* parent) : QWidget(parent), station_(station) {
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const uint32_t bgr = station_.view.options.colours.background;
    p.fillRect(rect(), QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // An outline is drawn one pixel beyond its width and height, hence the smaller rectangle.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MapArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        station_.view.startDrag(at.x(), at.y());
}

void MapArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    station_.view.Image1MouseMove(at.x(), at.y(), event->buttons() & Qt::LeftButton,
                                  event->buttons() & Qt::RightButton);
}

void MapArea::mouseReleaseEvent(QMouseEvent*) {
    station_.view.endDrag();
}

void MapArea::mouseDoubleClickEvent(QMouseEvent*) {
    station_.view.Image1DblClick();
    // Sent after the view has switched, so receivers lay out from the new state.
    emit layoutChanged();
}

}  // namespace aerotrace
