#pragma once
// The "GPS Data" window `TGpsForm`: the fix of the GPS receiver and the sky plot of its
// satellites. A new window on each "show GPS-Data"; it draws itself anew when made, when
// activated and every 3 s.
#include <QTimer>
#include <QWidget>

#include "gps/SkyPlot.h"

class QLabel;

namespace aerotrace {

class Station;

class TGpsForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRedrawMs = 3000;

    explicit TGpsForm(Station& station, QWidget* parent = nullptr);

    // Shows the fix as it is now.
    void redraw();
    const SkyPlot& skyPlot() const { return plot_; }
    // A value label by its name (`LatLabel` ... `ValidLabel`).
    QLabel* label(const char* name) const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    Station& station_;
    SkyPlot plot_;
    QLabel* gpsImage_;
    QTimer timer_;
};

}  // namespace aerotrace
