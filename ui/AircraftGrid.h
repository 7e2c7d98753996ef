#pragma once
// A grid of the aircraft table (`StringGrid1` of the main window and of the big table): a
// fixed-pitch table view over an AircraftTableModel. A click on the header row chooses the
// shared sort column and direction; picking a row picks its aircraft.
#include <QTableView>
#include <functional>

#include "ui/AircraftTableModel.h"

namespace aerotrace {

class Station;

class AircraftGrid : public QTableView {
    Q_OBJECT
  public:
    // refill: what a header click runs afterwards (`make_Table` for the list, `FillBigTable`
    // for the big table).
    AircraftGrid(Station& station, AircraftTableModel& model, std::function<void()> refill,
                 QWidget* parent = nullptr);

    AircraftTableModel& tableModel() { return model_; }

    // `StringGrid1MouseDown` on the header row: x in pixels from the grid's left edge.
    void headerClick(int x);
    // `StringGrid1SelectCell` of a row (0-based below the header).
    void selectRow(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Station& station_;
    AircraftTableModel& model_;
    std::function<void()> refill_;
};

}  // namespace aerotrace
