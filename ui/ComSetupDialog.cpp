/*
 * Offers port and baud rate for the decoder link and changes the station's settings only when OK
 * accepts the choice. The lists are rebuilt at each showing, which drops whatever was left from a
 * cancelled one.
 */
#include "ui/ComSetupDialog.h"

#include <QComboBox>
#include <QLabel>

#include "feeds/SerialPort.h"
#include "station/Station.h"
#include "ui/PortDialogControls.h"

namespace aerotrace {

TComSetupDialog::TComSetupDialog(Station& station, QWidget* parent)
    : QDialog(parent), station_(station) {
    setObjectName(QStringLiteral("ComSetup"));
    setWindowTitle(QStringLiteral("Setup Com-Port"));
    const PortDialogControls controls = addPortDialogControls(*this, [this] { return OkClick(); });
    portBox_ = controls.port;
    baudBox_ = controls.baudrate;
    message_ = controls.message;
    updateLists();
}

void TComSetupDialog::showEvent(QShowEvent* event) {
    updateLists();
    QDialog::showEvent(event);
}

void TComSetupDialog::updateLists() {
    setup_.updateLists(listSerialPorts(), station_.decoderLink.settings.port);
    portBox_->clear();
    for (const std::string& p : setup_.portComboBox) portBox_->addItem(QString::fromStdString(p));
    portBox_->setCurrentIndex(setup_.portIndex);
    // With no entry selected, the configured name is still put in the edit field, so it remains
    // visible.
    if (setup_.portIndex < 0)
        portBox_->setEditText(QString::fromStdString(station_.decoderLink.settings.port.name));
    baudBox_->clear();
    for (const std::string& r : setup_.baudrateComboBox)
        baudBox_->addItem(QString::fromStdString(r));
    baudBox_->setCurrentIndex(setup_.baudIndex);
    message_->clear();
}

bool TComSetupDialog::OkClick() {
    const std::string name = portBox_->currentText().trimmed().toStdString();
    const bool listed = std::find(setup_.portComboBox.begin(), setup_.portComboBox.end(), name) !=
                        setup_.portComboBox.end();
    // An unlisted name needs both plainPortName's consent and a leading slash: an absent "COM9" is
    // refused, while "/dev/ttyUSB7" can pass.
    if (!listed && !(plainPortName(name) && name.front() == '/')) {
        message_->setText(QStringLiteral("no such port"));
        return false;
    }
    // Works on a copy reduced to one port at index 0, so ok() takes exactly this name even when it
    // is unlisted, and setup_ keeps its full list.
    TComSetup chosen = setup_;
    chosen.portComboBox = {name};
    chosen.portIndex = 0;
    chosen.baudIndex = baudBox_->currentIndex();
    chosen.ok(station_.decoderLink.settings.port);
    return true;
}

}  // namespace aerotrace
