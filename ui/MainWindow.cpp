#include "ui/MainWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <functional>

#include "ui/AircraftGrid.h"
#include "ui/LineList.h"
#include "ui/MainWindowLayout.h"
#include "ui/MapWidget.h"
#include "ui/MenuBinder.h"
#include "ui/TableForm.h"
#include "ui/TileCommands.h"
#include "ui/Windows.h"

namespace aerotrace {
namespace {

// A label that runs an action when clicked (the U-signal and U-ref readings).
class ClickLabel : public QLabel {
  public:
    ClickLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    // Acts when the button is released, and for the left button alone. An empty function is
    // allowed and makes the label an ordinary one.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && onClick_) onClick_();
    }

  private:
    std::function<void()> onClick_;
};

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// refreshTexts() runs five times a second over all labels, so an unchanged text is skipped to
// spare Qt a needless update.
void setTextIfChanged(QLabel* label, const std::string& text) {
    const QString t = latin1(text);
    if (label->text() != t) label->setText(t);
}

// Room the tool bar, the menu bar and the status bar take from the window's height, which
// the layout counts as the whole window.
constexpr int kMapLeft = 8;
constexpr int kMapTop = 4;
constexpr int kRefreshMs = 200;  // the labels follow the core's texts this often

}  // namespace

MainWindow::MainWindow(Station& station, const QString& variantSuffix) : station_(station) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProgramTitle) + variantSuffix);
    setMinimumSize(MapArea::kMinWindowWidth, MapArea::kMinWindowHeight);
    resize(MapArea::kMinWindowWidth, MapArea::kMinWindowHeight);

    central_ = new QWidget(this);
    setCentralWidget(central_);
    auto* map = new MapWidget(station_, central_);
    image1_ = map;
    image1_->setObjectName(QStringLiteral("Image1"));
    connect(map, &MapWidget::maximiseToggled, this, [this] {
        station_.view.Image1DblClick();
        FormResize();
    });
    connect(map, &MapWidget::viewTextsChanged, this, [this] { refreshTexts(); });

    listModel_ = std::make_unique<AircraftTableModel>(station_, GridKind::List);
    bigTable_ = std::make_unique<TTableForm>(station_, this);
    tables_ = std::make_unique<AircraftTables>(*listModel_, *bigTable_);

    buildPanel(central_);
    buildStatusBar();
    windows_ = std::make_unique<Windows>(*this, station_);
    connectTileBackground(station_, windows_->tileNotice(), *image1_, *progressBar1_);
    menus_ = new MenuBinder(this);
    buildMenus();
    buildToolBar();
    connect(menus_, &MenuBinder::used, this, [this] { refreshTexts(); });

    bindList(station_.memo1, memo1_);
    bindList(station_.memo2, memo2_);

    connect(&textTimer_, &QTimer::timeout, this, [this] { refreshTexts(); });
    textTimer_.start(kRefreshMs);
    centreOnScreen();
    FormResize();
    refreshTexts();
}

MainWindow::~MainWindow() {
    disconnectTileBackground(station_);
    for (MessageList* list : {&station_.memo1, &station_.memo2}) {
        list->setListener(nullptr);
        list->setClearListener(nullptr);
    }
}

AircraftListOutlet& MainWindow::aircraftTables() {
    return *tables_;
}

THeartBeatForm& MainWindow::heartBeatForm() {
    return windows_->heartBeatForm();
}

// Searches the whole tree of children and returns null when no action has that name.
QAction* MainWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void MainWindow::buildPanel(QWidget* central) {
    panel1_ = new QWidget(central);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    stringGrid1_ = new AircraftGrid(
        station_, *listModel_,
        [this] { station_.cycle.activePlanes = station_.cycle.make_Table(); }, panel1_);
    stringGrid1_->setObjectName(QStringLiteral("StringGrid1"));
    memo1Title_ = new QLabel(QStringLiteral("RAW-data and Info"), panel1_);
    memo1_ = new LineList(panel1_);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    connect(memo1_, &LineList::clicked, this, [this] { Memo1Click(); });
    memo2Title_ = new QLabel(QStringLiteral("decoded data"), panel1_);
    memo2_ = new LineList(panel1_);
    memo2_->setObjectName(QStringLiteral("Memo2"));
    connect(memo2_, &LineList::clicked, this, [this] { Memo2Click(); });
    label8_ = new QLabel(panel1_);
    label5_ = new QLabel(panel1_);
    label1_ = new QLabel(panel1_);
    timeLabel_ = new QLabel(panel1_);

    // Below the map: the east-west span, the zoom, the decoder's controls.
    label2_ = new QLabel(central);
    label2_->setToolTip(QStringLiteral("East-West span of display"));
    label2_->setStatusTip(label2_->toolTip());
    trackBar1_ = new QSlider(Qt::Horizontal, central);
    trackBar1_->setRange(MapView::kMinZoomLevel, MapView::kMaxZoomLevel);
    trackBar1_->hide();
    label4_ = new QLabel(central);
    label4_->hide();
    label3_ = new ClickLabel(
        QStringLiteral("U-signal ="), [this] { station_.decoderLink.Label3Click(); }, central);
    label3_->setObjectName(QStringLiteral("Label3"));
    label6_ = new ClickLabel(
        QStringLiteral("U-ref ="), [this] { station_.decoderLink.Label6Click(); }, central);
    label6_->setObjectName(QStringLiteral("Label6"));
    radioGroup1_ = new QGroupBox(QStringLiteral("Kestrel-Decoder-Mode"), central);
    radioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* modes = new QHBoxLayout(radioGroup1_);
    modes->setContentsMargins(4, 0, 4, 0);
    modeButtons_ = new QButtonGroup(radioGroup1_);
    const char* modeCaptions[] = {"0 - OFF", "1 - reserved", "2 - all received data",
                                  "3 - only DF17", "4 - only DF17 + CRC-ok"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(modeCaptions[i]), radioGroup1_);
        modeButtons_->addButton(b, i);
        modes->addWidget(b);
    }
    connect(modeButtons_, &QButtonGroup::idClicked, this,
            [this](int mode) { station_.decoderLink.setOutputMode(mode); });
    buttonStart_ = new QPushButton(QStringLiteral("Start"), central);
    buttonStart_->setObjectName(QStringLiteral("ButtonStart"));
    buttonStop_ = new QPushButton(QStringLiteral("Stop"), central);
    buttonStop_->setObjectName(QStringLiteral("ButtonStop"));
    connect(buttonStart_, &QPushButton::clicked, this,
            [this] { station_.decoderLink.ButtonStartClick(); });
    connect(buttonStop_, &QPushButton::clicked, this,
            [this] { station_.decoderLink.ButtonStopClick(); });
    // The decoder port's choice and connection, beside the menu items and tool buttons.
    button1_ = new QPushButton(QStringLiteral("select COM-Port"), central);
    button1_->setObjectName(QStringLiteral("Button1"));
    button2_ = new QPushButton(QStringLiteral("Connect"), central);
    button2_->setObjectName(QStringLiteral("Button2"));
    connect(button1_, &QPushButton::clicked, this, [this] { windows_->showComSetup(); });
    connect(button2_, &QPushButton::clicked, this, [this] { station_.decoderLink.connect(); });
    progressBar1_ = new QProgressBar(central);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->hide();
    timeGauge_ = new QProgressBar(central);
    timeGauge_->setObjectName(QStringLiteral("TimeGauge"));
    timeGauge_->setRange(-150, 150);
    timeGauge_->setTextVisible(false);
    timeKorrLabel_ = new QLabel(central);
    timeKorrLabel_->setObjectName(QStringLiteral("TimeKorrLabel"));

    // Clicking the two readings reads them again.
    for (QLabel* l : {label3_, label6_}) {
        l->setToolTip(QStringLiteral("click to read it again"));
        l->setStatusTip(l->toolTip());
    }
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    const int widths[6] = {230, 150, 230, 210, 110, 150};
    for (int i = 0; i < 6; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        // The stretch of 1 lets the last panel take the width that is left over; the other five
        // get no share of it.
        bar->addWidget(statusPanels_[i], i == 5 ? 1 : 0);
    }
}

// Half of the spare room goes on each side: on a screen 1920 wide, a window of 1000 starts 460
// from the left edge. Adding area.x() and area.y() keeps this right on a second screen. Without a
// screen the window stays where it is.
void MainWindow::centreOnScreen() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void MainWindow::FormResize() {
    MapView& view = station_.view;
    // The layout counts the whole window; the menu, tool and status bars take their part of
    // the room it leaves below the map.
    view.FormResize(width(), height());
    const MainWindowLayout l = mainWindowLayout(
        width(), height(), station_.options.displayMaximised, station_.options.decodedListVisible);
    image1_->setGeometry(kMapLeft, kMapTop, l.imageWidth, l.imageHeight);
    panel1_->setVisible(l.panelVisible);
    const int panelLeft = width() - l.panelRightMargin - (MapArea::kWidthBesideMap - kMapLeft - 16);
    const int panelWidth = width() - l.panelRightMargin - panelLeft;
    panel1_->setGeometry(panelLeft, kMapTop, panelWidth, l.panelHeight);

    const bool decoded = station_.options.decodedListVisible;
    constexpr int titleHeight = 16;
    const int labelsTop = l.panelLabelTops[0];
    stringGrid1_->setGeometry(0, 0, panelWidth, l.aircraftListHeight);
    const int memo1Top = l.aircraftListHeight + 2;
    const int memo1Bottom = decoded ? l.decodedListTop - 2 : labelsTop - 2;
    memo1Title_->setGeometry(0, memo1Top, panelWidth, titleHeight);
    memo1_->setGeometry(0, memo1Top + titleHeight, panelWidth,
                        std::max(0, memo1Bottom - memo1Top - titleHeight));
    memo2Title_->setVisible(decoded);
    memo2_->setVisible(decoded);
    memo2Title_->setGeometry(0, l.decodedListTop, panelWidth, titleHeight);
    memo2_->setGeometry(0, l.decodedListTop + titleHeight, panelWidth,
                        std::max(0, labelsTop - l.decodedListTop - titleHeight - 2));
    label8_->setGeometry(0, l.panelLabelTops[0], panelWidth / 2, 16);
    label5_->setGeometry(0, l.panelLabelTops[1], panelWidth / 2 + 60, 16);
    label1_->setGeometry(0, l.panelLabelTops[2], panelWidth / 2, 16);
    timeLabel_->setGeometry(panelWidth - 130, l.panelLabelTops[2], 130, 16);

    // The row below the map.
    const int rowTop = kMapTop + l.imageHeight + 4;
    label2_->setGeometry(kMapLeft, rowTop, 110, 20);
    trackBar1_->setGeometry(kMapLeft + 110, rowTop, 120, 20);
    label4_->setGeometry(kMapLeft + 235, rowTop, 80, 20);
    // The mode captions are shown whole, even where the group reaches past the map's edge:
    // the room below the panel is free.
    const int modesWidth = radioGroup1_->sizeHint().width();
    radioGroup1_->setGeometry(kMapLeft + 120, rowTop - 4, modesWidth, 34);
    label3_->setGeometry(kMapLeft + 120 + modesWidth + 6, rowTop - 4, 120, 16);
    label6_->setGeometry(label3_->x(), rowTop + 12, 120, 16);
    buttonStart_->setGeometry(kMapLeft + 120, rowTop, 70, 24);
    buttonStop_->setGeometry(kMapLeft + 195, rowTop, 70, 24);
    progressBar1_->setGeometry(kMapLeft + 280, rowTop + 2, 200, 18);
    // The time-tag gauge follows the readings, clear of the mode captions.
    timeGauge_->setGeometry(label3_->x() + 126, rowTop + 2, 120, 16);
    timeKorrLabel_->setGeometry(timeGauge_->x() + 125, rowTop, 45, 20);
    // At the row's right end, below the panel, and clear of the decoder's own controls.
    const int chooseWidth = button1_->sizeHint().width() + 8;
    const int connectWidth = button2_->sizeHint().width() + 8;
    const int portButtonsLeft =
        std::max(timeKorrLabel_->geometry().right() + 8,
                 width() - l.panelRightMargin - chooseWidth - 4 - connectWidth);
    button1_->setGeometry(portButtonsLeft, rowTop, chooseWidth, 24);
    button2_->setGeometry(portButtonsLeft + chooseWidth + 4, rowTop, connectWidth, 24);
    image1_->update();
}

void MainWindow::refreshTexts() {
    const StatusTexts& s = station_.status;
    const MapViewTexts& v = station_.view.texts;
    setTextIfChanged(label8_, s.label8);
    setTextIfChanged(label5_, s.label5);
    setTextIfChanged(label1_, s.label1);
    setTextIfChanged(timeLabel_, s.timeLabel);
    setTextIfChanged(label2_, v.label2);
    setTextIfChanged(label4_, v.label4);
    for (int i = 0; i < 3; ++i) setTextIfChanged(statusPanels_[i], v.statusPanel[i]);
    setTextIfChanged(statusPanels_[3], s.statusPanel3);
    setTextIfChanged(statusPanels_[4], s.statusPanel4);
    setTextIfChanged(statusPanels_[5], s.statusPanel5);
    if (!s.label3.empty()) setTextIfChanged(label3_, s.label3);
    if (!s.label6.empty()) setTextIfChanged(label6_, s.label6);

    const DecoderMenus& m = station_.decoderLink.menus;
    radioGroup1_->setVisible(m.modeRadioGroup);
    label3_->setVisible(m.analogueLabels);
    label6_->setVisible(m.analogueLabels);
    button1_->setEnabled(m.portSelectEnabled);
    buttonStart_->setVisible(m.rxControlButtons);
    buttonStop_->setVisible(m.rxControlButtons);
    progressBar1_->setVisible(m.progressBar || station_.srtmBackground.progress() >= 0);
    if (QAbstractButton* b = modeButtons_->button(station_.decoderLink.outputMode());
        b && !b->isChecked())
        b->setChecked(true);
    timeGauge_->setVisible(station_.options.showTimeGauge);
    timeKorrLabel_->setVisible(station_.options.showTimeGauge);
    timeGauge_->setValue(std::clamp(s.timeGauge, -150, 150));
    setTextIfChanged(timeKorrLabel_, s.timeKorrLabel);
    if (menus_) menus_->refreshPeriodic();
}

void MainWindow::refreshMenus() {
    if (menus_) menus_->refresh();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The big table is held by this window and not by windows_, so it needs its own call.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The sub-windows that live for the whole run go with the main window.
    windows_->closeAll();
    bigTable_->Close1Click();
    QMainWindow::closeEvent(event);
}

// Lines that arrived before the window existed are copied first, while the list still holds them.
// The listener is set after that, so no line is shown twice. It keeps the bare view pointer, which
// is why the destructor has to remove it.
void MainWindow::bindList(MessageList& list, LineList* view) {
    // The control holds the lines; the station's list only counts them for its clearing.
    for (const std::string& line : list.lines()) view->appendLine(line);
    list.setKeepLines(false);
    list.setListener([view](std::string_view line) { view->appendLine(line); });
    list.setClearListener([view] { view->clear(); });
}

void MainWindow::Memo1Click() {
    station_.cycle.Memo1Click();
}

void MainWindow::Memo2Click() {
    station_.decoder.Memo2Click();
}

}  // namespace aerotrace
