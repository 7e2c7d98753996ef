#pragma once
// The port dialog `TComSetup` "Setup Com-Port": the ports present and the fixed rates. Made
// once and kept for the run; its lists are filled again each time it is shown.
#include <QDialog>

#include "feeds/ComSetup.h"

class QComboBox;
class QLabel;

namespace aerotrace {

class Station;

class TComSetupDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TComSetupDialog(Station& station, QWidget* parent = nullptr);

    // Fills the lists from the ports present and the settings in force.
    void updateLists();
    // "OK": the choice becomes the port settings. A port name typed in is taken as it is
    // when it names a device path or a port present; anything else is refused.
    bool OkClick();

    QComboBox* portComboBox() const { return portBox_; }
    QComboBox* baudrateComboBox() const { return baudBox_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Station& station_;
    TComSetup setup_;
    QComboBox* portBox_;
    QComboBox* baudBox_;
    QLabel* message_;
};

}  // namespace aerotrace
