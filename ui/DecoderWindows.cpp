/*
 * Adds the decoder menu to the main window and connects its items to the decoder link, the status
 * form and the frame rate history. The constructor builds the menu once; refreshMenu() then brings
 * item states up to date each time it opens, finding items by object name. selectPort() asks for
 * port and rate in two prompts and stores them only after both are confirmed.
 */
#include "ui/DecoderWindows.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "decoder/ComSetup.h"
#include "station/Station.h"

namespace aerotrace {

DecoderWindows::DecoderWindows(QMainWindow& window, Station& station)
    : QObject(&window),
      station_(station),
      heartBeatForm_(std::make_unique<THeartBeatForm>(station)),
      frameRates_(station) {
    // The handlers below capture this reference, which binds them to the station's own object and
    // not to a local, so the station has to outlive the menu.
    DecoderLink& link = station_.decoderLink;
    menu_ = window.menuBar()->addMenu(QStringLiteral("decoder"));
    // An action group is exclusive by default, so ticking one decoder clears the others.
    auto* kinds = new QActionGroup(menu_);
    const std::pair<const char*, DecoderChoice> choices[] = {
        {"Kestrel", DecoderChoice::Kestrel},
        {"GNS5890", DecoderChoice::GNS5890},
        {"rxControl", DecoderChoice::RxControl},
        {"Beast", DecoderChoice::Beast},
    };
    for (const auto& [caption, choice] : choices) {
        QAction* item = menu_->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        item->setChecked(link.settings.choice == choice);
        kinds->addAction(item);
        // The choice is captured by value because the loop variable is gone by the time the item
        // is clicked.
        connect(item, &QAction::triggered, this,
                [&link, choice = choice] { link.chooseDecoder(choice); });
    }
    menu_->addSeparator();
    // refreshMenu() looks for this exact object name, spelling included; changing it in one place
    // only would stop the item from being enabled and disabled.
    menu_
        ->addAction(QStringLiteral("select COM-port"), this,
                    [this, &window] { selectPort(&window); })
        ->setObjectName(QStringLiteral("selcetCOMport1"));
    menu_->addAction(QStringLiteral("connect"), this, [&link] { link.connect(); })
        ->setObjectName(QStringLiteral("connect1"));
    menu_->addAction(QStringLiteral("disconnect"), this, [&link] { link.disconnect(); });
    QAction* atStart = menu_->addAction(QStringLiteral("connect at Start"));
    atStart->setObjectName(QStringLiteral("ConnectatStart1"));
    atStart->setCheckable(true);
    connect(atStart, &QAction::triggered, this, [&link] { link.ConnectatStart1Click(); });
    menu_->addSeparator();
    QAction* status = menu_->addAction(QStringLiteral("decoder status"));
    status->setObjectName(QStringLiteral("decoderstatus1"));
    status->setCheckable(true);
    connect(status, &QAction::triggered, this, [this] { heartBeatForm_->decoderstatus1Click(); });
    // setChecked() does not emit triggered, so a tick set by the form does not run
    // decoderstatus1Click() again.
    connect(heartBeatForm_.get(), &THeartBeatForm::checkChanged, status, &QAction::setChecked);
    menu_->addAction(QStringLiteral("Famerate history"), this,
                     [this, &window] { frameRates_.frameratehistory1Click(&window); });
    // Link state and settings can change while the menu is closed, so they are read again just
    // before it appears.
    connect(menu_, &QMenu::aboutToShow, this, [this] { refreshMenu(); });
    refreshMenu();
}

DecoderWindows::~DecoderWindows() = default;

void DecoderWindows::refreshMenu() {
    const DecoderMenus& m = station_.decoderLink.menus;
    // Separators and items without a name match nothing here and keep their state; "disconnect" is
    // one of them.
    for (QAction* item : menu_->actions()) {
        const QString name = item->objectName();
        if (name == QLatin1String("decoderstatus1")) item->setVisible(m.decoderStatus);
        if (name == QLatin1String("selcetCOMport1")) item->setEnabled(m.portSelectEnabled);
        if (name == QLatin1String("connect1")) item->setEnabled(m.connectEnabled);
        if (name == QLatin1String("ConnectatStart1"))
            item->setChecked(station_.decoderLink.settings.connectAtStart);
    }
}

void DecoderWindows::selectPort(QWidget* parent) {
    // The port dialog's choices, asked one after the other.
    SerialPortSettings& port = station_.decoderLink.settings.port;
    // A local setup object supplies the lists and turns the answers into settings; it is separate
    // from the settings in force.
    TComSetup dialog;
    dialog.updateLists(listSerialPorts(), port);
    QStringList ports;
    for (const std::string& p : dialog.portComboBox) ports << QString::fromStdString(p);
    QStringList rates;
    for (const std::string& r : dialog.baudrateComboBox) rates << QString::fromStdString(r);
    bool ok = false;
    // An index of -1, for a port that is not listed, is raised to 0 so that the prompt starts on
    // the first entry. The port can be typed in; the rate below can only be picked.
    const QString name =
        QInputDialog::getItem(parent, QStringLiteral("Setup Com-Port"), QStringLiteral("Port"),
                              ports, std::max(dialog.portIndex, 0), true, &ok);
    if (!ok) return;
    const QString rate =
        QInputDialog::getItem(parent, QStringLiteral("Setup Com-Port"), QStringLiteral("Baudrate"),
                              rates, std::max(dialog.baudIndex, 0), false, &ok);
    // Nothing has been written yet, so cancelling either prompt leaves the port settings as they
    // were.
    if (!ok) return;
    // The name is stored directly, as it may be typed and missing from the list. A portIndex of -1
    // then marks that no list entry is chosen, while the rate goes to ok() as its position in the
    // list.
    port.name = name.trimmed().toStdString();
    dialog.baudIndex = static_cast<int>(rates.indexOf(rate));
    dialog.portIndex = -1;
    dialog.ok(port);
}

}  // namespace aerotrace
