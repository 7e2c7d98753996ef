#pragma once
// The watch list window "Watchlist": the grid of the 16 entries and the editor of the selected
// one. Created hidden at start-up and kept for the run; the watch list asks it to redraw its
// grid and to beep when a watched flight is heard.
#include <QWidget>

#include "station/Outlets.h"

class QLineEdit;
class QTableWidget;

namespace aerotrace {

class Station;

class TWatchListForm : public QWidget, public WatchListWindowOutlet {
    Q_OBJECT
  public:
    explicit TWatchListForm(Station& station, QWidget* parent = nullptr);

    // `Watchlist1Click` (menu item, tool button, the window's "Close", closing the window):
    // flips the menu check and shows or hides the window at its remembered place.
    void Watchlist1Click();
    bool watchlistChecked() const { return checked_; }

    void updateWatchlistStringGrid() override;
    void beep() override;

    QTableWidget& grid() { return *grid_; }
    QLineEdit& editID() { return *editID_; }
    QLineEdit& editAA() { return *editAA_; }

  signals:
    void checkChanged(bool checked);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillGrid();
    void WatchlistStringGridMouseDown(int row, int column);
    void EditAAChange();
    void EditAAExit();
    void EditIDExit();

    Station& station_;
    bool checked_ = false;
    QTableWidget* grid_;
    QLineEdit* editID_;
    QLineEdit* editAA_;
};

}  // namespace aerotrace
