/*
 * Lays out the port and speed controls in the given dialog and wires OK and Cancel. Both lists are
 * left empty for the caller to fill through the returned pointers.
 */
#include "ui/PortDialogControls.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace aerotrace {

PortDialogControls addPortDialogControls(QDialog& dialog, std::function<bool()> okClick) {
    auto* form = new QFormLayout(&dialog);
    PortDialogControls c{new QComboBox(&dialog), new QComboBox(&dialog), new QLabel(&dialog)};
    c.port->setObjectName(QStringLiteral("PortComboBox"));
    // Editable, so that a port missing from the list can be typed.
    c.port->setEditable(true);
    c.baudrate->setObjectName(QStringLiteral("BaudrateComboBox"));
    form->addRow(QStringLiteral("Port"), c.port);
    form->addRow(QStringLiteral("Baudrate"), c.baudrate);
    c.message->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(c.message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [&dialog, okClick = std::move(okClick)] {
                         // When the check returns false the dialog stays open, and the caller can
                         // explain why in the message label.
                         if (okClick()) dialog.accept();
                     });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return c;
}

}  // namespace aerotrace
