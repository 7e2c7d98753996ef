/*
 * Shows the station's current GPS fix as a sky plot beside a column of captioned values. One
 * table, kRows, drives both halves of the work: the constructor makes a named label per row, and
 * redraw finds it by that name and fills it from the row's GpsTexts member. Redrawing happens on a
 * timer and when the window becomes active, reading the fix afresh each time.
 */
#include "ui/GpsForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "gps/GpsTexts.h"
#include "station/Station.h"

namespace aerotrace {

namespace {

// The value labels in window order, each after its caption.
struct LabelRow {
    const char* caption;
    const char* name;
    // A pointer to member, so that redraw can fetch each row's text and colour in one loop through
    // texts.*r.text.
    GpsLabelText GpsTexts::*text;
};
// A further value needs only a further row here. Names must differ, because the lookup returns the
// first match and two rows would then write to one label.
constexpr LabelRow kRows[] = {
    {"Latitude:", "LatLabel", &GpsTexts::LatLabel},
    {"Longitude:", "LongLabel", &GpsTexts::LongLabel},
    {"Altitude:", "AltLabel", &GpsTexts::AltLabel},
    {"Speed:", "SpeedLabel", &GpsTexts::SpeedLabel},
    {"Direction:", "DirLabel", &GpsTexts::DirLabel},
    {"Fix:", "FixLabel", &GpsTexts::FixLabel},
    {"Quality:", "QualLabel", &GpsTexts::QualLabel},
    {"Satellites:", "SatLabel", &GpsTexts::SatLabel},
    {"PDOP:", "PDOPLabel", &GpsTexts::PDOPLabel},
    {"HDOP:", "HDOPLabel", &GpsTexts::HDOPLabel},
    {"VDOP:", "VDOPLabel", &GpsTexts::VDOPLabel},
    {"Time:", "TimeLabel", &GpsTexts::TimeLabel},
    {"Date:", "dateLabel", &GpsTexts::dateLabel},
    {"Valid:", "ValidLabel", &GpsTexts::ValidLabel},
};

QString text8(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The lowest byte is red and the third is blue, so the bytes come out reversed: 0x00A5FF gives
// "#ffa500". Padding to two digits keeps a small component such as 5 as "05". The shift binds
// tighter than the mask.
QString colourStyle(uint32_t bgr) {
    return QStringLiteral("color: #%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(bgr >> 8 & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(bgr >> 16 & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace

TGpsForm::TGpsForm(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), station_(station) {
    setObjectName(QStringLiteral("GpsForm"));
    setWindowTitle(QStringLiteral("GPS Data"));
    // Closing deletes the object, so it must be created with new, and pointers to it are invalid
    // afterwards. The timer is a member and ends with it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(557, 460);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    gpsImage_ = new QLabel(this);
    gpsImage_->setObjectName(QStringLiteral("GpsImage"));
    gpsImage_->setFixedSize(SkyPlot::kSize, SkyPlot::kSize);
    layout->addWidget(gpsImage_, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const LabelRow& r : kRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.caption), this), row, 0);
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(r.name));
        // The window keeps its size whatever a value's text: the values take what is left.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(value, row, 1);
        ++row;
    }
    side->addLayout(grid);
    side->addStretch();
    auto* close = new QPushButton(QStringLiteral("close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    side->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(side);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    timer_.setInterval(kRedrawMs);
    connect(&timer_, &QTimer::timeout, this, &TGpsForm::redraw);
    timer_.start();
    // Fills the window at once instead of after the first interval. It has to follow the loop
    // above, since redraw uses the labels made there.
    redraw();
}

// Gives null for an unknown name, and redraw uses the result directly, so each name in kRows must
// have its label.
QLabel* TGpsForm::label(const char* name) const {
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void TGpsForm::redraw() {
    const GpsFix& fix = station_.gps.fix;
    plot_.draw(fix);
    gpsImage_->setPixmap(QPixmap::fromImage(plot_.GpsImage));
    const GpsTexts texts = gpsTexts(fix, station_.view.options.coordinateFormat);
    for (const LabelRow& r : kRows) {
        QLabel* value = label(r.name);
        const GpsLabelText& t = texts.*r.text;
        value->setText(text8(t.text));
        value->setStyleSheet(colourStyle(t.colour));
    }
}

void TGpsForm::changeEvent(QEvent* event) {
    // Qt sends this event on both gaining and losing activation; the second test leaves only the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) redraw();
    QWidget::changeEvent(event);
}

}  // namespace aerotrace
