#pragma once
// The small windows: Log-Setup `TForm6`, the I2C code window `TForm7`, the tile notice
// `Twait4osm`, the go-to window `TForm5` and the about box `TForm2`.
#include <QDialog>
#include <QWidget>

#include "map/GotoTown.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;

namespace aerotrace {

class Station;

// "Log-Setup": the three diagnostic logs as the start options set them (not changeable), and
// the two aircraft logs. A new window on each use.
class TForm6 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm6(Station& station, QWidget* parent = nullptr);
    QCheckBox* logSelCheckBox() const { return logSel_; }
    QCheckBox* logDetCheckBox() const { return logDet_; }
    QCheckBox* debMainCheckBox() const { return debMain_; }

  private:
    QCheckBox *debMain_, *debError_, *debUsb_, *logSel_, *logDet_;
};

// "I2C-code setup": made once, hidden and shown.
class TForm7 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm7(Station& station, QWidget* parent = nullptr);
    void updatei2ceditor();
    // "change": false (code kept, the field marked) when a number does not fit in a byte.
    bool i2cButtonClick();
    // "change and send via I2C".
    void Button1Click();
    QLineEdit* i2cEdit() const { return edit_; }
    QLabel* i2cLabel() const { return label_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Station& station_;
    QLineEdit* edit_;
    QLabel* label_;
};

// "Information": shown before the first OpenStreetMap tile of a background picture is fetched.
class Twait4osm : public QDialog {
    Q_OBJECT
  public:
    explicit Twait4osm(QWidget* parent = nullptr);
    // One second of the countdown.
    void tick();
    QPushButton* continueButton() const { return continue_; }
    QLabel* countdown() const { return countdown_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    int count_ = 0;
    QLabel* countdown_;
    QPushButton* continue_;
    QTimer* timer_;
};

// "goto Town or Airport": centres the map on a town or an airport picked or typed. The
// lists and the jumps are those of `GotoTown`, as they stand when the window is made.
class TForm5 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm5(Station& station, QWidget* parent = nullptr);
    QComboBox* townComboBox() const { return towns_; }
    QComboBox* portComboBox() const { return ports_; }
    // The always-open lists under the two edit lines.
    QListView* townList() const { return townList_; }
    QListView* portList() const { return portList_; }
    // "go back": the centre as it was when the window opened.
    void Button2Click() { goto_.Button2Click(); }

  private:
    GotoTown goto_;
    QComboBox *towns_, *ports_;
    QListView *townList_, *portList_;
};

// "About Aerotrace".
class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // homePage: the address `Button1` opens.
    explicit TForm2(const QString& homePage, QWidget* parent = nullptr);
};

}  // namespace aerotrace
