/*
 * Connects the scene's picture and the view's controls to a Qt widget. Input flows from the widget
 * to the scene or view; when the scene has drawn, its callback schedules a repaint, and paintEvent
 * only copies the finished picture. Resizing sets the view's surface size, and mouse positions are
 * scaled to that surface before use. The station's map outlet is borrowed for the widget's
 * lifetime, so the station must outlive it.
 */
#include "ui/MapWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "station/Station.h"

namespace aerotrace {

// The former outlet is saved in the initialiser list, before the body replaces it with the scene.
MapWidget::MapWidget(Station& station, QWidget* parent)
    : QWidget(parent), station_(station), scene_(station), previousOutlet_(station.outlets.map) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the read-outs follow the mouse without a button held
    setMinimumSize(100, 100);
    scene_.drawn = [this] { update(); };
    scene_.textsChanged = [this] { emit viewTextsChanged(); };
    station_.outlets.map = &scene_;
}

MapWidget::~MapWidget() {
    // Restores the former outlet only if the scene is still installed, so an outlet set later by
    // someone else is kept.
    if (station_.outlets.map == &scene_) station_.outlets.map = previousOutlet_;
}

void MapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& picture = scene_.picture();
    // Until a first picture exists the area is filled white, since an opaque widget must paint all
    // its pixels.
    if (picture.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(rect(), picture);
}

void MapWidget::resizeEvent(QResizeEvent*) {
    station_.view.setSurfaceSize(width(), height());
}

QPoint MapWidget::surfacePoint(QPointF p) const {
    // The picture is stretched onto the widget; they differ only until the next drawing.
    const MapView& view = station_.view;
    // On a 400-pixel-wide widget with an 800-pixel surface, x 100.5 becomes 201. A zero size is
    // raised to 1 to avoid dividing by zero. Rounding down keeps points left of or above the
    // widget negative during a drag: -0.5 becomes -1 at equal sizes, not 0.
    return {int(std::floor(p.x() * view.surfaceWidth / std::max(width(), 1))),
            int(std::floor(p.y() * view.surfaceHeight / std::max(height(), 1)))};
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const QPoint p = surfacePoint(event->position());
    scene_.Image1MouseDown(p.x(), p.y());
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = surfacePoint(event->position());
    station_.view.Image1MouseMove(p.x(), p.y(), event->buttons() & Qt::LeftButton,
                                  event->buttons() & Qt::RightButton);
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    scene_.Image1MouseUp();
}

// Qt sends this in place of the second press, so the release that follows reaches Image1MouseUp
// without an Image1MouseDown before it.
void MapWidget::mouseDoubleClickEvent(QMouseEvent*) {
    emit maximiseToggled();
}

void MapWidget::wheelEvent(QWheelEvent* event) {
    // One zoom step per notch (120 eighths of a degree), also from fine-grained wheels.
    wheelRemainder_ += event->angleDelta().y();
    // Small deltas add up across events: three of 50 make 150, which gives one zoom step and
    // leaves 30 for the next event. A fast turn of 360 gives three steps.
    while (wheelRemainder_ >= 120) {
        wheelRemainder_ -= 120;
        station_.view.ToolButton5Click();
    }
    while (wheelRemainder_ <= -120) {
        wheelRemainder_ += 120;
        station_.view.ToolButton6Click();
    }
    event->accept();
}

MapButtons::MapButtons(Station& station, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    MapView& view = station.view;
    struct Button {
        const char* objectName;
        const char* text;
        const char* hint;
        void (MapView::*click)();
    };
    const Button buttons[] = {
        {"ToolButton1", "\u2193", "move world down", &MapView::ToolButton1Click},
        {"ToolButton2", "\u2191", "move world up", &MapView::ToolButton2Click},
        {"ToolButton3", "\u2190", "move world to the left", &MapView::ToolButton3Click},
        {"ToolButton4", "\u2192", "move world to the right", &MapView::ToolButton4Click},
        {"ToolButton5", "+", "zoom in", &MapView::ToolButton5Click},
        {"ToolButton6", "\u2212", "zoom out", &MapView::ToolButton6Click},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.objectName);
        button->setText(QString::fromUtf8(b.text));
        button->setToolTip(b.hint);
        button->setAutoRepeat(true);  // held down, the world keeps moving
        // Copied because the button table is local to the constructor, while the connection lives
        // on. The view is held by reference and must outlive the buttons.
        const auto click = b.click;
        connect(button, &QToolButton::clicked, this, [&view, click] { (view.*click)(); });
        layout->addWidget(button);
    }
}

}  // namespace aerotrace
