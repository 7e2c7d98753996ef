#include "ui/ComSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "feeds/SerialPort.h"
#include "station/Station.h"

namespace aerotrace {

TComSetupDialog::TComSetupDialog(Station& station, QWidget* parent)
    : QDialog(parent), station_(station) {
    setObjectName(QStringLiteral("ComSetup"));
    setWindowTitle(QStringLiteral("Setup Com-Port"));
    auto* form = new QFormLayout(this);
    portBox_ = new QComboBox(this);
    portBox_->setObjectName(QStringLiteral("PortComboBox"));
    portBox_->setEditable(true);
    baudBox_ = new QComboBox(this);
    baudBox_->setObjectName(QStringLiteral("BaudrateComboBox"));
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
    if (!listed && !(plainPortName(name) && name.front() == '/')) {
        message_->setText(QStringLiteral("no such port"));
        return false;
    }
    TComSetup chosen = setup_;
    chosen.portComboBox = {name};
    chosen.portIndex = 0;
    chosen.baudIndex = baudBox_->currentIndex();
    chosen.ok(station_.decoderLink.settings.port);
    return true;
}

}  // namespace aerotrace
