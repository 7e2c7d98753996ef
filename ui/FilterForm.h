#pragma once
// The filter window "Filter": the state of the one aircraft followed (the station's filter),
// the seconds since its last frame as a bar, and its own log file. Created hidden at start-up
// and kept for the run; it serves the filter outlet, through which the frame decoder hands it
// the frames of the followed aircraft and the aircraft grids the address of a picked row.
#include <QTimer>
#include <QWidget>

#include "station/Outlets.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace aerotrace {

class AircraftFilter;
class LineList;
class Station;

class TFilterForm : public QWidget, public FilterOutlet {
    Q_OBJECT
  public:
    explicit TFilterForm(Station& station, QWidget* parent = nullptr);
    ~TFilterForm() override;

    // The outlet.
    uint32_t filterAddress() const override;
    void SetFilterAddress(uint32_t address) override;
    void frameIntake(int slot, std::string_view text) override;
    bool wantsDecodedLine() const override;

    // `filter1Click` (the menu item "Filter"): flips its check and shows or hides the window
    // at its remembered place; the bar starts again from 0 and ticks while the window shows.
    void filter1Click();
    // "Close": the address goes back to 0 and the window hides.
    void FilterCloseButtonClick();
    void FilterLogButtonClick();
    void Timer1Timer();

    // The controls, for the tests.
    QPlainTextEdit& memoF() { return *memoF_; }
    LineList& memoFL() { return *memoFL_; }
    QLineEdit& edit1() { return *edit1_; }
    QPushButton& logButton() { return *logButton_; }
    QProgressBar& progressBar1() { return *progressBar1_; }
    const QTimer& timer1() const { return timer1_; }

  protected:
    // The window's own close box hides it as the menu item does, so the check stays right.
    void closeEvent(QCloseEvent* event) override;

  private:
    void Edit1Change(const QString& text);
    void Edit1Exit();
    // MemoF follows the station's state block when it changed.
    void showState();
    void showAddress();

    Station& station_;
    AircraftFilter& filter_;
    QPlainTextEdit* memoF_;
    QPushButton* logButton_;
    QLineEdit* edit1_;
    QPushButton* closeButton_;
    LineList* memoFL_;
    QProgressBar* progressBar1_;
    QTimer timer1_;
    uint64_t stateShown_ = 0;  // the state block's version MemoF shows
};

}  // namespace aerotrace
