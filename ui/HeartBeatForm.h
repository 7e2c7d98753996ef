#pragma once
// The decoder status window "HeartBeat - decoder status of the last 5 minutes": the five
// graphs of the decoder's status reports. Created hidden at start-up and kept for the run;
// the frame decoder asks it (its heartbeat outlet) to redraw while it is shown.
#include <QRect>
#include <QWidget>

#include "feeds/HeartbeatPainter.h"
#include "station/Outlets.h"

class QLabel;

namespace aerotrace {

class Station;

class THeartBeatForm : public QWidget, public HeartbeatOutlet {
    Q_OBJECT
  public:
    explicit THeartBeatForm(Station& station, QWidget* parent = nullptr);
    ~THeartBeatForm() override;

    bool visible() const override { return isVisible(); }

    // `decoderstatus1Click` (menu item, `ToolButton24`, the window's "Close"): flips the
    // menu check and shows or hides the window at its remembered place.
    void decoderstatus1Click();
    bool decoderStatusChecked() const { return checked_; }
    // `Button2` "Erase Data".
    void eraseheartdata();
    void redraw() override;

    const HeartbeatPainter& painter() const { return painter_; }

  signals:
    void checkChanged(bool checked);

  private:
    Station& station_;
    HeartbeatPainter painter_;
    bool checked_ = false;
    QLabel *uImage_, *hImage_, *dImage_, *fImage2_, *fImage_;
    QLabel *hScale_, *dScale_, *fScale_;
    QLabel *label8_, *label9_, *label10_, *label11_, *label12_;
};

}  // namespace aerotrace
