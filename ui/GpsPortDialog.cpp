/*
 * Lets the user pick the port and speed of the GPS receiver and writes them into the receiver's
 * settings. The constructor fills both boxes from the ports found and the speed table and
 * preselects the current settings. `OkClick`, handed to the shared controls as their OK action,
 * checks the port before it stores anything, then tells the receiver of the change.
 */
#include "ui/GpsPortDialog.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "feeds/SerialPort.h"
#include "gps/GpsReceiver.h"
#include "ui/PortDialogControls.h"

namespace aerotrace {

GpsPortDialog::GpsPortDialog(GpsReceiver& gps, QWidget* parent) : QDialog(parent), gps_(gps) {
    setObjectName(QStringLiteral("GpsPortSetup"));
    setWindowTitle(QStringLiteral("Setup GPS-Com-Port"));
    const PortDialogControls controls = addPortDialogControls(*this, [this] { return OkClick(); });
    portBox_ = controls.port;
    baudBox_ = controls.baudrate;
    message_ = controls.message;
    for (const std::string& p : listSerialPorts()) portBox_->addItem(QString::fromStdString(p));
    const int present = portBox_->findText(QString::fromStdString(gps.settings.name));
    portBox_->setCurrentIndex(present);
    // A stored port that is not present now gave index -1, which clears the edit line, so its name
    // is put back as text afterwards.
    if (present < 0) portBox_->setEditText(QString::fromStdString(gps.settings.name));
    for (std::size_t i = 0; i < GpsPortSettings::kSpeeds.size(); ++i)
        baudBox_->addItem(i == GpsPortSettings::kCustomSpeed
                              ? QStringLiteral("custom (%1)").arg(GpsPortSettings::kSpeeds[i])
                              : QString::number(GpsPortSettings::kSpeeds[i]));
    baudBox_->setCurrentIndex(
        std::clamp<int>(gps.settings.speedIndex, 0, int(GpsPortSettings::kSpeeds.size()) - 1));
}

bool GpsPortDialog::OkClick() {
    const QString typed = portBox_->currentText().trimmed();
    const std::string name = typed.toStdString();
    const bool listed = portBox_->findText(typed) >= 0;
    if (!plainPortName(name) || (!listed && name.front() != '/')) {
        message_->setText(QStringLiteral("no such port"));
        return false;
    }
    gps_.settings.name = name;
    // Index -1 means that no speed is selected; the old one then stays.
    if (baudBox_->currentIndex() >= 0) gps_.settings.speedIndex = baudBox_->currentIndex();
    gps_.portSettingsChanged();
    return true;
}

}  // namespace aerotrace
