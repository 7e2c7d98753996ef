/*
 * Lets the user save the main window's rectangle to a position file and bring it back. Both
 * directions pass through the record station.windows.main: saving copies the window into it and
 * then has station.positions write, loading has station.positions read and then applies the record
 * to the window. A submenu sets which position is used at startup. The menu handlers hold
 * references to the station and end with the window, so the station must outlive the window.
 */
#include "ui/PositionMenu.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QWidget>

#include "station/Station.h"

namespace aerotrace {
namespace {

// The window's rectangle goes into the position record.
void storePlace(const QWidget& window, Station& station) {
    // A maximized window would store its maximized size; normalGeometry is the rectangle it
    // returns to when restored.
    const QRect r = window.isMaximized() ? window.normalGeometry() : window.geometry();
    // The record holds top before left: a window at x 100, y 40 is stored as {40, 100, ..}.
    station.windows.main = WindowPlace{r.top(), r.left(), r.width(), r.height()};
}

// A restored position moves and sizes the window.
void applyPlace(QWidget& window, const Station& station) {
    const WindowPlace& p = station.windows.main;
    // A record without a positive width and height, such as 800 by 0, leaves the window as it is.
    if (p.width > 0 && p.height > 0) window.setGeometry(p.left, p.top, p.width, p.height);
}

// The dialog of "load" and "save as..": the filter "position (*.pos)", the default extension
// "pos", the program's "save" folder. Empty when cancelled.
std::string choosePositionFile(QWidget& window, const Station& station, bool saving) {
    QFileDialog dialog(&window);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("position (*.pos *.POS)"));
    // A name typed without an extension gets this one: "home" becomes "home.pos".
    dialog.setDefaultSuffix(QStringLiteral("pos"));
    // The folder is joined without a separator, so programFolder has to end with one.
    dialog.setDirectory(QString::fromStdString(station.programFolder + "save/"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

void addPositionItems(QMenu& file, QWidget& window, Station& station) {
    PositionFiles& positions = station.positions;

    QAction* load = file.addAction(QStringLiteral("load"), &window, [&window, &station] {
        const std::string path = choosePositionFile(window, station, false);
        // The window moves only after a successful load; a cancelled dialog or a failed load
        // leaves it in place.
        if (!path.empty() && station.positions.loadPositionFrom(path)) applyPlace(window, station);
    });
    load->setObjectName(QStringLiteral("load1"));
    QAction* loadDefault =
        file.addAction(QStringLiteral("load default"), &window, [&window, &station] {
            if (station.positions.loadposition(PositionFiles::Default)) applyPlace(window, station);
        });
    loadDefault->setObjectName(QStringLiteral("loaddefault1"));
    QAction* saveAs = file.addAction(QStringLiteral("save as.."), &window, [&window, &station] {
        const std::string path = choosePositionFile(window, station, true);
        // Cancelling returns before storePlace, so the record keeps its old values.
        if (path.empty()) return;
        storePlace(window, station);
        station.positions.savePositionAs(path);
    });
    saveAs->setObjectName(QStringLiteral("save1"));
    QAction* saveDefault =
        file.addAction(QStringLiteral("save default"), &window, [&window, &station] {
            storePlace(window, station);
            station.positions.saveposition(PositionFiles::Default);
        });
    saveDefault->setObjectName(QStringLiteral("savedef"));

    QMenu* startup = file.addMenu(QStringLiteral("position on startup"));
    startup->menuAction()->setObjectName(QStringLiteral("positiononstartup1"));
    auto* group = new QActionGroup(startup);
    // The helper runs only within this function and may capture locals by reference. The handler
    // it connects lives on, so it takes `last` by value; `positions` refers to a member of
    // station.
    const auto choice = [&](const char* name, const char* caption, bool last) {
        QAction* item = startup->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setActionGroup(group);
        // triggered comes from a user's pick and not from setChecked, so setting the marks below
        // does not call checkStartPosition.
        QObject::connect(item, &QAction::triggered, &window,
                         [&positions, last] { positions.checkStartPosition(last, true); });
        return item;
    };
    QAction* atDefault = choice("defaultposition1", "default", false);
    QAction* atLast = choice("lastposition1", "last", true);
    // The settings file may have changed the choice since the menu was made.
    QObject::connect(startup, &QMenu::aboutToShow, &window, [&positions, atDefault, atLast] {
        atDefault->setChecked(positions.startAtDefault);
        atLast->setChecked(positions.startAtLast);
    });
    atDefault->setChecked(positions.startAtDefault);
    atLast->setChecked(positions.startAtLast);
}

}  // namespace aerotrace
