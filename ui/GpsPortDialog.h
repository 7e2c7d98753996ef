#pragma once
// The setup dialog of the GPS receiver's port: a port present (or a device path typed in)
// and a speed of the port's list. Modal, made on each use.
#include <QDialog>

class QComboBox;
class QLabel;

namespace aerotrace {

class GpsReceiver;

class GpsPortDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GpsPortDialog(GpsReceiver& gps, QWidget* parent = nullptr);

    // "OK": the choice becomes the port settings; an open port is closed, so the next GPS
    // cycle opens it as chosen. False, and the settings kept, for a port that is none.
    bool OkClick();

    QComboBox* portComboBox() const { return portBox_; }
    QComboBox* baudrateComboBox() const { return baudBox_; }

  private:
    GpsReceiver& gps_;
    QComboBox* portBox_;
    QComboBox* baudBox_;
    QLabel* message_;
};

}  // namespace aerotrace
