#pragma once
// The controls both serial port dialogs (the decoder's and the GPS receiver's) are made of:
// an editable list of ports, a list of speeds, a line that says what is wrong, and OK and
// Cancel. OK closes the dialog only when the dialog's own check takes the choice.
#include <functional>

class QComboBox;
class QDialog;
class QLabel;

namespace aerotrace {

struct PortDialogControls {
    QComboBox* port;
    QComboBox* baudrate;
    QLabel* message;
};

PortDialogControls addPortDialogControls(QDialog& dialog, std::function<bool()> okClick);

}  // namespace aerotrace
