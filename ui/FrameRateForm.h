#pragma once
// The frame-rate history window "Framerate": frames per minute, the comparator offset and the
// frames per aircraft over the run. A new window on each use of its menu entry; the main
// cycle redraws every open one after its statistics.
#include <QWidget>

#include "feeds/FrameRatePainter.h"
#include "station/Outlets.h"

class QLabel;

namespace aerotrace {

class Station;

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(Station& station, QWidget* parent = nullptr);
    ~TForm3() override;

    void makegrafik();
    const FrameRatePainter& painter() const { return painter_; }

    // rateWindowOpen: set when a window is created, cleared by its "Close".
    static bool rateWindowOpen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showLabels();

    Station& station_;
    FrameRatePainter painter_;
    QLabel* image_;
    QLabel *label1_, *label2_, *label3_, *label4_;
};

// Keeps the open frame-rate windows and redraws them for the main cycle.
class FrameRateWindows : public FrameRateWindowOutlet {
  public:
    explicit FrameRateWindows(Station& station);
    ~FrameRateWindows() override;
    // `frameratehistory1` "Famerate history", `ToolButton11`: a further window.
    TForm3* frameratehistory1Click(QWidget* parent = nullptr);
    void makegrafik() override;

  private:
    Station& station_;
};

}  // namespace aerotrace
