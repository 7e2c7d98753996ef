/*
 * Lays out the decoder status window and fills it from the heartbeat data kept in the station's
 * decoder link. The constructor creates the labels once; from then on redraw has the painter draw
 * everything from that data and copies its images and texts into the labels. Erasing clears the
 * data in the link itself, not a copy, and then redraws. Showing and hiding go through the
 * placement helpers with the station's stored entry for this window.
 */
#include "ui/HeartBeatForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/Station.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {

namespace {

QLabel* imageLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(512, 100);
    return label;
}

QString text(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

THeartBeatForm::THeartBeatForm(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window), station_(station) {
    setWindowTitle(QStringLiteral("HeartBeat - decoder status of the last 5 minutes"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Adds one graph and moves row on by two: the title goes in the first grid row, the image and
    // a side column in the second. Five graphs fill rows 0 to 9, so the buttons land in row 10
    // across both columns. The side column is returned for the caller's own labels; a null scale
    // leaves out the scale label.
    const auto graph = [&](const char* title, QLabel*& image, QLabel** scale, int height) {
        grid->addWidget(new QLabel(QString::fromLatin1(title), this), row, 0);
        image = imageLabel(this);
        image->setFixedHeight(height);
        grid->addWidget(image, row + 1, 0);
        auto* side = new QVBoxLayout;
        if (scale) {
            *scale = new QLabel(this);
            side->addWidget(*scale);
        }
        grid->addLayout(side, row + 1, 1);
        row += 2;
        return side;
    };
    QVBoxLayout* levels =
        graph("Comparator-threshould and mean signal level", uImage_, nullptr, 200);
    levels->addWidget(new QLabel(QStringLiteral("1.2 V"), this));
    levels->addStretch();
    levels->addWidget(new QLabel(QStringLiteral("0.6 V"), this));
    graph("frame-header errors", hImage_, &hScale_, 100)->addWidget(label8_ = new QLabel(this));
    graph("frame-data errors", dImage_, &dScale_, 100)->addWidget(label9_ = new QLabel(this));
    graph("received frames", fImage_, &fScale_, 100)->addWidget(label10_ = new QLabel(this));
    QVBoxLayout* sent = graph("send and lost frames", fImage2_, nullptr, 100);
    sent->addWidget(label11_ = new QLabel(this));
    sent->addWidget(label12_ = new QLabel(this));

    auto* buttons = new QHBoxLayout;
    auto* erase = new QPushButton(QStringLiteral("Erase Data"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(erase);
    buttons->addStretch();
    buttons->addWidget(close);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(erase, &QPushButton::clicked, this, [this] { eraseheartdata(); });
    connect(close, &QPushButton::clicked, this, [this] { decoderstatus1Click(); });

    // Must stay last: it ends in redraw, which writes to labels that have no value until the
    // layout above has created them. It also means that creating the window clears the heartbeat
    // data.
    eraseheartdata();
}

THeartBeatForm::~THeartBeatForm() = default;

void THeartBeatForm::eraseheartdata() {
    station_.decoderLink.heartbeat.eraseheartdata();
    redraw();
}

// The painter finishes all images and texts before the first one is copied, so the graphs and
// their figures come from the same state of the data.
void THeartBeatForm::redraw() {
    painter_.draw(station_.decoderLink.heartbeat);
    uImage_->setPixmap(QPixmap::fromImage(painter_.UImage));
    hImage_->setPixmap(QPixmap::fromImage(painter_.HImage));
    dImage_->setPixmap(QPixmap::fromImage(painter_.DImage));
    fImage_->setPixmap(QPixmap::fromImage(painter_.FImage));
    fImage2_->setPixmap(QPixmap::fromImage(painter_.FImage2));
    hScale_->setText(text(painter_.hScaleLabel));
    dScale_->setText(text(painter_.dScaleLabel));
    fScale_->setText(text(painter_.fScaleLabel));
    label8_->setText(text(painter_.label8));
    label9_->setText(text(painter_.label9));
    label10_->setText(text(painter_.label10));
    label11_->setText(text(painter_.label11));
    label12_->setText(text(painter_.label12));
}

// The check is flipped and announced first; whether to show or hide is then decided by the
// window's actual visibility, not by the check.
void THeartBeatForm::decoderstatus1Click() {
    checked_ = !checked_;
    emit checkChanged(checked_);
    if (isVisible()) {
        hidePlaced(*this, station_.windows.heartBeat);
        return;
    }
    showPlaced(*this, station_.windows.heartBeat);
    // Brings the graphs up to date, since the decoder asks for redraws only while the window is
    // shown.
    redraw();
}

}  // namespace aerotrace
