#pragma once
// The decoder link's place in the main window until the window lays out its own menus: a
// "decoder" menu (kind, port, connect, disconnect, connect at Start, decoder status,
// frame-rate history), the decoder status window and the frame-rate windows.
#include <QObject>
#include <memory>

#include "ui/FrameRateForm.h"
#include "ui/HeartBeatForm.h"

class QMainWindow;
class QMenu;

namespace aerotrace {

class Station;

class DecoderWindows : public QObject {
    Q_OBJECT
  public:
    // Adds the menu to the window's menu bar; the windows live as long as this object.
    DecoderWindows(QMainWindow& window, Station& station);
    ~DecoderWindows() override;

    THeartBeatForm& heartBeatForm() { return *heartBeatForm_; }
    FrameRateWindows& frameRateWindows() { return frameRates_; }

  private:
    void selectPort(QWidget* parent);
    void refreshMenu();

    Station& station_;
    QMenu* menu_ = nullptr;
    std::unique_ptr<THeartBeatForm> heartBeatForm_;
    FrameRateWindows frameRates_;
};

}  // namespace aerotrace
