#include "ui/GpsPortDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>

#include "feeds/SerialPort.h"
#include "gps/GpsReceiver.h"

namespace aerotrace {

GpsPortDialog::GpsPortDialog(GpsReceiver& gps, QWidget* parent) : QDialog(parent), gps_(gps) {
    setObjectName(QStringLiteral("GpsPortSetup"));
    setWindowTitle(QStringLiteral("Setup GPS-Com-Port"));
    auto* form = new QFormLayout(this);
    portBox_ = new QComboBox(this);
    portBox_->setObjectName(QStringLiteral("PortComboBox"));
    portBox_->setEditable(true);
    for (const std::string& p : listSerialPorts()) portBox_->addItem(QString::fromStdString(p));
    const int present = portBox_->findText(QString::fromStdString(gps.settings.name));
    portBox_->setCurrentIndex(present);
    if (present < 0) portBox_->setEditText(QString::fromStdString(gps.settings.name));
    baudBox_ = new QComboBox(this);
    baudBox_->setObjectName(QStringLiteral("BaudrateComboBox"));
    for (std::size_t i = 0; i < GpsPortSettings::kSpeeds.size(); ++i)
        baudBox_->addItem(i == GpsPortSettings::kCustomSpeed
                              ? QStringLiteral("custom (%1)").arg(GpsPortSettings::kSpeeds[i])
                              : QString::number(GpsPortSettings::kSpeeds[i]));
    baudBox_->setCurrentIndex(
        std::clamp<int>(gps.settings.speedIndex, 0, int(GpsPortSettings::kSpeeds.size()) - 1));
    form->addRow(QStringLiteral("Port"), portBox_);
    form->addRow(QStringLiteral("Baudrate"), baudBox_);
    message_ = new QLabel(this);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(message_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OkClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    if (baudBox_->currentIndex() >= 0) gps_.settings.speedIndex = baudBox_->currentIndex();
    gps_.portSettingsChanged();
    return true;
}

}  // namespace aerotrace
