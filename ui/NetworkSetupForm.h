#pragma once
// The window `TForm4` "Network setup": the ports of the two servers, the RAW-data client's
// remote station and data form, the forwarding rule of the RAW-data server. A new window on
// each use; every edit applies at once through NetworkSetup.
#include <QWidget>

#include "feeds/NetworkSetup.h"

class QLineEdit;
class QCheckBox;
class QRadioButton;

namespace aerotrace {

class TForm4 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm4(Station& station, QWidget* parent = nullptr);

    QLineEdit* serverPortEdit() const { return serverPort_; }
    QLineEdit* rawServerPortEdit() const { return rawServerPort_; }
    QLineEdit* rawClientPortEdit() const { return clientPort_; }
    QLineEdit* rawClientUrlEdit() const { return clientHost_; }
    QCheckBox* rawLocalCheckBox() const { return localOnly_; }
    QRadioButton* binaryButton() const { return binary_; }

    // A host name or address as a socket can take it: letters, digits, "-", "." and, for an
    // IPv6 address, ":".
    static bool validHost(const QString& text);

  private:
    void showFields();

    NetworkSetup setup_;
    QLineEdit *serverPort_, *rawServerPort_, *clientPort_, *clientHost_;
    QCheckBox* localOnly_;
    QRadioButton *normal_, *binary_;
};

}  // namespace aerotrace
