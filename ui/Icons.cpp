/*
 * Draws the tool bar's pictures with vector commands on a 24 x 24 transparent pixmap, so no image
 * files are needed. `icon` sets up the pixmap and an antialiasing painter, `draw` picks the
 * picture by its kind, and small helpers draw shapes that an angle, a colour or a flag varies.
 * Painter state carries over from one step to the next within a picture, so the order of pen and
 * brush calls counts. Each call of `icon` paints anew.
 */
#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace aerotrace {
namespace {

// The coordinates below are pixels for this side length; changing it alone would crop the pictures
// or leave a margin, not scale them.
constexpr int kSize = 24;

// The path is an arrow about the origin with its tip at (0, 9), so angle 0 points down. Qt turns
// clockwise on the screen for positive angles: 90 takes the tip to (-9, 0), left, and -90 to (9,
// 0), right. The changed transform stays on the painter, so nothing can be drawn in plain
// coordinates afterwards.
void arrow(QPainter& p, int angle) {
    p.translate(12, 12);
    p.rotate(angle);
    QPainterPath path;
    path.moveTo(0, 9);
    path.lineTo(-7, 1);
    path.lineTo(-3, 1);
    path.lineTo(-3, -8);
    path.lineTo(3, -8);
    path.lineTo(3, 1);
    path.lineTo(7, 1);
    path.closeSubpath();
    p.setBrush(QColor(40, 90, 170));
    p.drawPath(path);
}

// The lens is centred on (10, 10) and the minus stroke lies on its middle; a plus is the same
// picture with the upright stroke added.
void magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(QPen(QColor(30, 30, 30), 3));
    p.drawLine(15, 15, 21, 21);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(6, 10, 14, 10);
    if (plus) p.drawLine(10, 6, 10, 14);
}

void tower(QPainter& p, const QColor& lamp) {
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(12, 8, 6, 22);
    p.drawLine(12, 8, 18, 22);
    p.drawLine(8, 17, 16, 17);
    // The lamp comes last because its disc reaches down to y 10 and covers the joint of the legs
    // at y 8.
    p.setBrush(lamp);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 6), 4, 4);
}

void plane(QPainter& p, const QColor& colour) {
    QPainterPath path;
    path.moveTo(12, 2);
    path.lineTo(14, 9);
    path.lineTo(22, 13);
    path.lineTo(14, 13);
    path.lineTo(13, 19);
    path.lineTo(16, 22);
    path.lineTo(8, 22);
    path.lineTo(11, 19);
    path.lineTo(10, 13);
    path.lineTo(2, 13);
    path.lineTo(10, 9);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void grid(QPainter& p, int rows) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(3, 4, 18, 16);
    p.fillRect(4, 5, 17, 3, QColor(120, 150, 200));
    // Spreads the lines over the 12 pixels below the head row; multiplying before dividing keeps
    // the rounding small. With 4 rows they lie at y 11, 14 and 17.
    for (int r = 1; r < rows; ++r) p.drawLine(3, 8 + r * 12 / rows, 21, 8 + r * 12 / rows);
    p.drawLine(9, 4, 9, 20);
}

// There is no default branch, so a compiler can warn of a kind left out; at run time such a kind
// would give a fully transparent icon.
void draw(QPainter& p, IconKind kind) {
    switch (kind) {
        case IconKind::ArrowDown:
            arrow(p, 0);
            break;
        case IconKind::ArrowUp:
            arrow(p, 180);
            break;
        case IconKind::ArrowLeft:
            arrow(p, 90);
            break;
        case IconKind::ArrowRight:
            arrow(p, -90);
            break;
        case IconKind::ZoomIn:
            magnifier(p, true);
            break;
        case IconKind::ZoomOut:
            magnifier(p, false);
            break;
        case IconKind::BackgroundPicture:
            p.fillRect(3, 5, 18, 14, QColor(150, 200, 240));
            p.setBrush(QColor(70, 150, 70));
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygon({{3, 19}, {9, 10}, {14, 16}, {17, 12}, {21, 19}}));
            break;
        case IconKind::ServerStopped:
            tower(p, QColor(200, 40, 40));
            break;
        case IconKind::ServerRunning:
            tower(p, QColor(40, 180, 40));
            break;
        case IconKind::FrameRate:
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.drawLine(3, 3, 3, 21);
            p.drawLine(3, 21, 21, 21);
            p.setPen(QPen(QColor(30, 60, 200), 2));
            p.drawPolyline(QPolygon({{4, 17}, {8, 12}, {12, 14}, {16, 6}, {20, 9}}));
            break;
        case IconKind::Maximize:
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.drawRect(4, 4, 16, 16);
            p.drawLine(8, 8, 16, 16);
            p.drawLine(16, 8, 16, 12);
            p.drawLine(12, 16, 16, 16);
            break;
        case IconKind::ClientStopped:
        case IconKind::ClientRunning:
        case IconKind::ClientReconnecting: {
            // The three client states share one picture and differ only in colour: green for
            // running, grey for stopped, orange for reconnecting.
            const QColor c = kind == IconKind::ClientRunning   ? QColor(40, 170, 40)
                             : kind == IconKind::ClientStopped ? QColor(120, 120, 120)
                                                               : QColor(230, 150, 20);
            p.setPen(QPen(c, 2));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: a
            // start of 30 and a span of 120 give an arch over the top from 30 to 150 degrees.
            p.drawArc(QRectF(3, 3, 18, 18), 30 * 16, 120 * 16);
            p.drawArc(QRectF(7, 7, 10, 10), 30 * 16, 120 * 16);
            p.setBrush(c);
            p.drawEllipse(QPointF(12, 16), 2.5, 2.5);
            break;
        }
        case IconKind::SelectPort:
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(QColor(210, 210, 210));
            p.drawRoundedRect(3, 7, 18, 10, 3, 3);
            p.setBrush(QColor(40, 40, 40));
            for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(6 + 3 * i, 11), 1, 1);
            for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(7.5 + 3 * i, 14), 1, 1);
            break;
        case IconKind::Connect:
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.drawLine(3, 12, 9, 12);
            p.drawLine(15, 12, 21, 12);
            p.setBrush(QColor(240, 200, 60));
            p.drawRect(8, 7, 4, 10);
            p.drawRect(13, 7, 3, 10);
            break;
        case IconKind::BigTable:
            grid(p, 4);
            break;
        case IconKind::Watchlist:  // an eye over a list
            p.setPen(QPen(QColor(60, 60, 60), 1));
            for (int y = 15; y < 22; y += 3) p.drawLine(5, y, 19, y);
            p.setPen(QPen(QColor(30, 60, 160), 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(12, 7), 8, 4.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 60, 160));
            p.drawEllipse(QPointF(12, 7), 2.5, 2.5);
            break;
        case IconKind::IffTimeline:  // two rows of ticks on a time axis
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.drawLine(2, 21, 22, 21);
            p.setPen(QPen(QColor(30, 60, 200), 2));
            for (int x = 4; x < 22; x += 6) p.drawLine(x, 4, x, 10);
            p.setPen(QPen(QColor(200, 60, 30), 2));
            for (int x = 6; x < 22; x += 5) p.drawLine(x, 13, x, 18);
            break;
        case IconKind::DecoderStatus: {
            QPainterPath heart;
            heart.moveTo(12, 21);
            heart.cubicTo(2, 13, 3, 4, 12, 8);
            heart.cubicTo(21, 4, 22, 13, 12, 21);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 40, 60));
            p.drawPath(heart);
            break;
        }
        case IconKind::SetReceiver:
        case IconKind::GotoReceiver:
            p.setPen(QPen(QColor(50, 50, 200), 2));
            p.drawLine(12, 3, 12, 21);
            p.drawLine(3, 12, 21, 12);
            p.setBrush(kind == IconKind::SetReceiver ? QColor(230, 60, 60) : Qt::white);
            p.drawEllipse(QPointF(12, 12), 4, 4);
            break;
        case IconKind::DecodedList:
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(Qt::white);
            p.drawRect(4, 3, 16, 18);
            for (int y = 7; y < 20; y += 3) p.drawLine(7, y, 17, y);
            break;
        case IconKind::MainWindow:
            plane(p, QColor(40, 90, 170));
            break;
        case IconKind::AircraftManager:  // an aircraft still to be named
            plane(p, QColor(110, 110, 110));
            // The pen is still off from `plane`, so the badge gets no outline.
            p.setBrush(QColor(240, 170, 30));
            p.drawEllipse(QPointF(17, 17), 6, 6);
            p.setPen(QPen(Qt::black, 2));
            // Starts at the left and turns 270 degrees clockwise, as the span is negative: over
            // the top and the right to the bottom at (17, 17.5). This is the hook of a question
            // mark, whose dot follows at y 21.
            p.drawArc(QRectF(14.5, 12.5, 5, 5), 180 * 16, -270 * 16);
            p.drawPoint(QPointF(17, 21));
            break;
    }
}

}  // namespace

QIcon icon(IconKind kind) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, kind);
    // Painting has to end before the pixmap is handed on, as the painter still holds it as its
    // device.
    p.end();
    return QIcon(pixmap);
}

}  // namespace aerotrace
