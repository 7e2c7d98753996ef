/*
 * Shows the station's frame-rate history in windows that can be open several at a time. Each
 * window enters itself in one list shared by this code, and FrameRateWindows walks that list to
 * redraw them. A window reads the counts straight from the station's cycle, has its painter turn
 * them into an image and label texts, and copies both into its labels. Mouse moves over the image
 * refresh only the texts.
 */
#include "ui/FrameRateForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "station/Station.h"

namespace aerotrace {

namespace {

QString text(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Holds the windows without owning them: the constructor adds an entry and the destructor removes
// it, so a window that Qt deletes on closing leaves no dangling pointer behind.
std::vector<TForm3*>& openWindows() {
    static std::vector<TForm3*> windows;
    return windows;
}

}  // namespace

bool TForm3::rateWindowOpen = false;

TForm3::TForm3(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), station_(station) {
    setWindowTitle(QStringLiteral("Framerate"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(846, 307);
    auto* layout = new QVBoxLayout(this);
    image_ = new QLabel(this);
    image_->setFixedSize(800, 200);
    // Without tracking, the label gets move events only while a mouse button is held down.
    image_->setMouseTracking(true);
    image_->installEventFilter(this);
    layout->addWidget(image_);
    auto* row = new QHBoxLayout;
    for (QLabel** l : {&label1_, &label2_, &label3_, &label4_}) {
        *l = new QLabel(this);
        row->addWidget(*l);
    }
    auto* erase = new QPushButton(QStringLiteral("erase stats."), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    row->addStretch();
    row->addWidget(erase);
    row->addWidget(close);
    layout->addLayout(row);
    connect(erase, &QPushButton::clicked, this, [this] {
        station_.cycle.frameRateCount = 0;
        makegrafik();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        rateWindowOpen = false;
        this->close();
    });
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (422, 153), which puts
    // the window at (537, 386).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    rateWindowOpen = true;
    openWindows().push_back(this);
    makegrafik();
}

TForm3::~TForm3() {
    std::erase(openWindows(), this);
}

// With a count of 0 or 1 it returns early, and the picture and texts stay as they were.
void TForm3::makegrafik() {
    const MainCycle& cycle = station_.cycle;
    if (cycle.frameRateCount <= 1 || !rateWindowOpen) return;
    painter_.makegrafik(cycle.frameRateHistory.data(), cycle.frameRateCount);
    image_->setPixmap(QPixmap::fromImage(painter_.ImageR));
    showLabels();
}

void TForm3::showLabels() {
    label1_->setText(text(painter_.label1));
    label2_->setText(text(painter_.label2));
    label3_->setText(text(painter_.label3));
    label4_->setText(text(painter_.label4));
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const MainCycle& cycle = station_.cycle;
        painter_.mouseMove(cycle.frameRateHistory.data(), cycle.frameRateCount,
                           static_cast<int>(mouse->position().x()));
        showLabels();
    }
    return QWidget::eventFilter(watched, event);
}

// Qt sends ActivationChange both on gaining and on losing activation; the second test redraws only
// on gaining it.
void TForm3::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) makegrafik();
    QWidget::changeEvent(event);
}

FrameRateWindows::FrameRateWindows(Station& station) : station_(station) {}

FrameRateWindows::~FrameRateWindows() = default;

TForm3* FrameRateWindows::frameratehistory1Click(QWidget* parent) {
    auto* window = new TForm3(station_, parent);
    window->show();
    return window;
}

void FrameRateWindows::makegrafik() {
    for (TForm3* window : openWindows()) window->makegrafik();
}

}  // namespace aerotrace
