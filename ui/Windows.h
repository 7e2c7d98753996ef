#pragma once
// The main window's sub-windows. Those that live for the whole run (filter, decoder status,
// watch list, aircraft manager, COM setup, tile notice, I2C code) are made once and only
// hidden and shown; the others (frame-rate history, network setup, go-to, Log-Setup, GPS
// data, about) are made anew on each use.
#include <QPointer>
#include <memory>

#include "ui/AircraftManagerForm.h"
#include "ui/ComSetupDialog.h"
#include "ui/FilterForm.h"
#include "ui/FrameRateForm.h"
#include "ui/HeartBeatForm.h"
#include "ui/IffForm.h"
#include "ui/SmallForms.h"
#include "ui/WatchListForm.h"

namespace aerotrace {

class TForm4;
class TGpsForm;

class Windows {
  public:
    Windows(QWidget& mainWindow, Station& station);
    ~Windows();

    TFilterForm& filterForm() { return *filter_; }
    THeartBeatForm& heartBeatForm() { return *heartBeat_; }
    TWatchListForm& watchListForm() { return *watchList_; }
    TAAmanager& aaManager() { return *aaManager_; }
    TiffForm& iffForm() { return *iff_; }
    FrameRateWindows& frameRateWindows() { return frameRates_; }
    TComSetupDialog& comSetup() { return *comSetup_; }
    Twait4osm& tileNotice() { return *tileNotice_; }
    TForm7& i2cCode() { return *i2cCode_; }

    // `selcetCOMport1`, `Button1`, `ToolButton16`: the port dialog, modal.
    void showComSetup();
    // "setup individual code": the I2C code window, modal.
    void showI2cCode();
    TForm3* frameratehistory1Click();
    TForm4* Networksetting1Click();
    TForm5* gotoTown1Click();
    TForm6* Log1Click();
    TForm2* about1Click();
    // `showData1` "show GPS-Data": a further GPS window.
    TGpsForm* showData1Click();
    // `selectCOMport1` "select GPS-COM-port": the GPS port's setup dialog, modal.
    void selectCOMport1Click();

    // The main window closes: the kept windows go too.
    void closeAll();

  private:
    template <class Form>
    Form* placeNew(Form* form);

    QWidget& main_;
    Station& station_;
    std::unique_ptr<TFilterForm> filter_;
    std::unique_ptr<THeartBeatForm> heartBeat_;
    std::unique_ptr<TWatchListForm> watchList_;
    std::unique_ptr<TAAmanager> aaManager_;
    std::unique_ptr<TiffForm> iff_;
    FrameRateWindows frameRates_;
    std::unique_ptr<TComSetupDialog> comSetup_;
    std::unique_ptr<Twait4osm> tileNotice_;
    std::unique_ptr<TForm7> i2cCode_;
};

}  // namespace aerotrace
