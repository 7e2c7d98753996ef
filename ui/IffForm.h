#pragma once
// The window "IFF-Timeline": each accepted interrogator reply as a tick in the row of its
// interrogator, and the read-outs of the mouse measuring the time between two ticks. Created
// hidden at start-up and kept for the run; the frame decoder hands it replies (its timeline
// outlet) only while it is shown.
#include <QWidget>

#include "decode/IffTimeline.h"
#include "station/Outlets.h"

class QLabel;

namespace aerotrace {

class Station;

class TiffForm : public QWidget, public InterrogatorTimelineOutlet {
    Q_OBJECT
  public:
    explicit TiffForm(Station& station, QWidget* parent = nullptr);
    ~TiffForm() override;

    bool visible() const override { return isVisible(); }
    void add(int code, int slot, uint32_t colour) override;

    // `ToolButton18Click`: shows the window and restarts the picture with every row free.
    void ToolButton18Click();

    IffTimeline& timeline() { return timeline_; }
    QWidget* iffImage() const { return picture_; }
    QLabel* startLabel() const { return startLabel_; }
    QLabel* jetztLabel() const { return jetztLabel_; }
    QLabel* rpmLabel() const { return rpmLabel_; }

  private:
    // The picture or a read-out changed.
    void showTimeline();

    IffTimeline timeline_;
    QWidget* picture_;
    QLabel *startLabel_, *jetztLabel_, *rpmLabel_;
};

}  // namespace aerotrace
