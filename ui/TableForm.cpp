/*
 * Runs the big aircraft table window: a menu, a tool bar and a grid drawn from the window's own
 * model. Showing places the window, makes it visible and then fills the grid. Every way of closing
 * it here ends in Close1Click, which remembers the rectangle and hides the window, so it can be
 * shown again later.
 */
#include "ui/TableForm.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QToolBar>

#include "station/Station.h"
#include "ui/Icons.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {

TTableForm::TTableForm(Station& station, QWidget* mainWindow)
    : QMainWindow(nullptr),
      station_(station),
      mainWindow_(mainWindow),
      model_(station, GridKind::BigTable) {
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Table of detected aircraft"));
    // The window is still hidden, so Qt holds the resize event back until it is shown; FormResize
    // needs gridArea_ and grid_, which are made further down.
    resize(1142, 656);

    QMenuBar* menu = menuBar();
    QAction* back = menu->addAction(QStringLiteral("Main window"));
    back->setObjectName(QStringLiteral("hallo1"));
    back->setShortcut(QKeySequence(Qt::Key_F1));
    connect(back, &QAction::triggered, this, [this] { Back2Mainwindow(); });
    QAction* close = menu->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("Close1"));
    connect(close, &QAction::triggered, this, [this] { Close1Click(); });

    QToolBar* tools = addToolBar(QStringLiteral("tools"));
    tools->setMovable(false);
    QAction* button = tools->addAction(icon(IconKind::MainWindow), QString());
    button->setObjectName(QStringLiteral("ToolButton1"));
    button->setToolTip(QStringLiteral("Main Window"));
    connect(button, &QAction::triggered, this, [this] { Back2Mainwindow(); });

    gridArea_ = new QWidget(this);
    setCentralWidget(gridArea_);
    grid_ = new AircraftGrid(
        station_, model_, [this] { FillBigTable(); }, gridArea_);
    FormResize();
}

void TTableForm::FillBigTable() {
    model_.refreshAll();
}

void TTableForm::ShowBigTable() {
    // Without a main window the lock has nothing to follow, and the remembered place is used.
    if (station_.initFile.kept.tableLocked && mainWindow_)
        setGeometry(mainWindow_->geometry());
    else
        setPlace(*this, station_.windows.table);
    show();
    FillBigTable();
}

void TTableForm::activate() {
    if (!isVisible()) {
        ShowBigTable();
        return;
    }
    raise();
    activateWindow();
}

void TTableForm::Back2Mainwindow() {
    if (!mainWindow_) return;
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void TTableForm::Close1Click() {
    // Does nothing when the window is already hidden, so a second close cannot overwrite the
    // stored place.
    hidePlaced(*this, station_.windows.table);
}

void TTableForm::FormResize() {
    // The grid keeps a margin of 24 pixels left and right and leaves room below it.
    constexpr int gridLeft = 24;
    constexpr int gridTop = 8;
    constexpr int bottomRoom = 30;
    // A grid area of 1142 by 600 gives a grid of 1094 by 562 at (24, 8). The lower bound of 0
    // keeps a very small window from producing negative sizes.
    grid_->setGeometry(gridLeft, gridTop, std::max(0, gridArea_->width() - 2 * gridLeft),
                       std::max(0, gridArea_->height() - gridTop - bottomRoom));
}

void TTableForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TTableForm::closeEvent(QCloseEvent* event) {
    // The title bar's close only hides the window: it lives for the whole run.
    event->ignore();
    Close1Click();
}

}  // namespace aerotrace
