#pragma once
// The big table window `TTableForm` "Table of detected aircraft", and the outlet through which
// the main cycle refreshes it and the main window's aircraft list.
#include <QMainWindow>

#include "station/Outlets.h"
#include "ui/AircraftGrid.h"
#include "ui/AircraftTableModel.h"

namespace aerotrace {

class Station;

class TTableForm : public QMainWindow {
    Q_OBJECT
  public:
    // mainWindow: the window the big table covers while locked to it, and that "Main window"
    // brings to the front.
    TTableForm(Station& station, QWidget* mainWindow);

    AircraftGrid& grid() { return *grid_; }
    AircraftTableModel& model() { return model_; }

    void FillBigTable();
    // Places the window (the main window's rectangle while locked, else its remembered
    // place), shows it and fills it.
    void ShowBigTable();
    // `ToolButton21Click`, `activate1Click`: shows it when hidden, else brings it to the front.
    void activate();
    void Back2Mainwindow();
    void Close1Click();
    void FormResize();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    Station& station_;
    QWidget* mainWindow_;
    AircraftTableModel model_;
    AircraftGrid* grid_ = nullptr;
    QWidget* gridArea_ = nullptr;
};

// The outlet of the table duty: rows of the list as make_Table writes them, the big table
// while it is shown.
class AircraftTables : public AircraftListOutlet {
  public:
    AircraftTables(AircraftTableModel& list, TTableForm& bigTable)
        : list_(list), bigTable_(bigTable) {}
    void beginRefresh() override { list_.beginRefresh(); }
    void writeRow(int slot) override { list_.add(slot); }
    void endRefresh() override { list_.endRefresh(); }
    bool bigTableVisible() const override { return bigTable_.isVisible(); }
    // In the duty, right after the list: the list's copies serve the big table too.
    void FillBigTable() override { bigTable_.model().refreshFrom(list_); }

  private:
    AircraftTableModel& list_;
    TTableForm& bigTable_;
};

}  // namespace aerotrace
