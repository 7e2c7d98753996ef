/*
 * Paints the start-up picture into a pixmap and shows it in a borderless window. The constructor
 * has splashPicture draw once and keeps the result, so paintEvent only copies the pixmap.
 * showAndPaint brings that copy to the screen without waiting for the event loop. The drawing uses
 * fixed pixel positions laid out for kWidth by kHeight, so changing either constant means moving
 * the contents too. A QApplication must exist first, as pixmaps, fonts and the screen depend on
 * it.
 */
#include "ui/SplashScreen.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

namespace aerotrace {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small aircraft seen from above, nose along the heading (degrees, clockwise from north).
void drawAircraft(QPainter& p, QPointF at, double heading) {
    p.save();
    // The outline lies around the origin with its nose at (0, -7), so the origin moves to the
    // aircraft before the turn; the other order would swing the position around the picture's
    // corner. With y pointing down Qt turns clockwise, so heading 90 points the nose to the right.
    p.translate(at);
    p.rotate(heading);
    QPainterPath shape;
    shape.moveTo(0, -7);
    shape.lineTo(1.2, -2);
    shape.lineTo(7, 1.5);
    shape.lineTo(1.2, 0.5);
    shape.lineTo(1, 4.5);
    shape.lineTo(3, 6.5);
    shape.lineTo(-3, 6.5);
    shape.lineTo(-1, 4.5);
    shape.lineTo(-1.2, 0.5);
    shape.lineTo(-7, 1.5);
    shape.lineTo(-1.2, -2);
    shape.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 102));
    p.drawPath(shape);
    p.restore();
}

}  // namespace

QPixmap splashPicture(const QString& variant) {
    QPixmap picture(TSplashScreenForm::kWidth, TSplashScreenForm::kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(12, 28, 54));
    sky.setColorAt(1, QColor(4, 10, 24));
    p.fillRect(picture.rect(), sky);

    // The receiver's range rings and the cross through it, on the right.
    const QPointF receiver(366, 146);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(46, 104, 150), 1));
    // The radii are 28, 56, 84, 112 and 140. The outermost ring reaches x 506, beyond the width of
    // 478, and is cut off at the right edge.
    for (int r = 28; r <= 140; r += 28) p.drawEllipse(receiver, r, r);
    p.drawLine(QPointF(receiver.x() - 140, receiver.y()),
               QPointF(receiver.x() + 140, receiver.y()));
    p.drawLine(QPointF(receiver.x(), receiver.y() - 140),
               QPointF(receiver.x(), receiver.y() + 140));
    p.setBrush(QColor(120, 220, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(receiver, 3.5, 3.5);

    // A few aircraft with their tracks behind them.
    const struct {
        double bearing, range, heading;
    } aircraft[] = {{40, 66, 250}, {130, 108, 320}, {215, 48, 80}, {250, 112, 160}, {345, 90, 200}};
    for (const auto& a : aircraft) {
        const double b = a.bearing * kPi / 180, h = a.heading * kPi / 180;
        // North is up, so the cosine is subtracted from y. Bearing 40 at range 66 lands at about
        // (408.4, 95.4).
        const QPointF at(receiver.x() + a.range * std::sin(b),
                         receiver.y() - a.range * std::cos(b));
        // The track starts 28 pixels back along the heading, hence the reversed signs. For heading
        // 250 that is about 26.3 to the right of the aircraft and 9.6 above it.
        const QPointF trackStart(at.x() - 28 * std::sin(h), at.y() + 28 * std::cos(h));
        p.setPen(QPen(QColor(255, 214, 102, 110), 1.5, Qt::DotLine));
        p.drawLine(trackStart, at);
        drawAircraft(p, at, a.heading);
    }

    // The name and what the program is, on the left.
    p.setPen(QColor(236, 242, 250));
    QFont title = QApplication::font();
    title.setPixelSize(36);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(22, 88, 260, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Aerotrace"));
    QFont line = QApplication::font();
    line.setPixelSize(14);
    p.setFont(line);
    p.setPen(QColor(170, 196, 222));
    p.drawText(QRectF(24, 140, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Mode-S and ADS-B"));
    p.drawText(QRectF(24, 160, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ground station, 1090 MHz"));
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(QColor(120, 146, 176));
    p.drawText(QRectF(24, 250, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
               variant.isEmpty() ? QStringLiteral("starting ...")
                                 : QStringLiteral("starting (%1) ...").arg(variant));

    p.setPen(QPen(QColor(46, 104, 150), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the frame is not
    // cut off.
    p.drawRect(QRectF(0.5, 0.5, picture.width() - 1, picture.height() - 1));
    return picture;
}

TSplashScreenForm::TSplashScreenForm(const QString& variant)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(splashPicture(variant)) {
    setObjectName(QStringLiteral("SplashScreenForm"));
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own origin is added because it need not be (0, 0). On a 1920 by 1080 screen
        // at the origin the window goes to (721, 393).
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TSplashScreenForm::showAndPaint() {
    show();
    raise();
    // Painted now: start-up keeps the event loop from running until the main window exists.
    repaint();
    // Lets the window system's pending events through, while clicks and keys stay queued until
    // start-up is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashScreenForm::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, picture_);
}

}  // namespace aerotrace
