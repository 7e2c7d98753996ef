/*
 * Makes the program's sub-windows and opens them for the main window's commands. Some are made
 * once with this object and reused, while those opened through placeNew are made anew on each
 * call. closeAll hides the reused ones and stores the places of four of them in the station, so it
 * has to run before the settings are saved. The main window and the station are held by reference
 * and must outlive their use here.
 */
#include "ui/Windows.h"

#include <QScreen>

#include "station/Station.h"
#include "ui/GpsForm.h"
#include "ui/GpsPortDialog.h"
#include "ui/NetworkSetupForm.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {

Windows::Windows(QWidget& mainWindow, Station& station)
    : main_(mainWindow),
      station_(station),
      filter_(std::make_unique<TFilterForm>(station)),
      heartBeat_(std::make_unique<THeartBeatForm>(station)),
      watchList_(std::make_unique<TWatchListForm>(station)),
      aaManager_(std::make_unique<TAAmanager>(station)),
      iff_(std::make_unique<TiffForm>(station)),
      frameRates_(station),
      comSetup_(std::make_unique<TComSetupDialog>(station, &mainWindow)),
      tileNotice_(std::make_unique<Twait4osm>(&mainWindow)),
      i2cCode_(std::make_unique<TForm7>(station, &mainWindow)) {}

Windows::~Windows() = default;

template <class Form>
Form* Windows::placeNew(Form* form) {
    // Centred on the screen when made. A window with a design size of its own keeps it; the
    // others take the size their content asks for.
    if (!form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    // The size must be settled by now, since centring uses it: a form 400 wide on a 1920 screen
    // starts 760 from its left edge. The main window's screen is used, whose origin need not be
    // (0, 0).
    if (const QScreen* s = main_.screen()) {
        const QRect area = s->geometry();
        form->move(area.x() + (area.width() - form->width()) / 2,
                   area.y() + (area.height() - form->height()) / 2);
    }
    form->show();
    return form;
}

void Windows::showComSetup() {
    comSetup_->exec();
}

void Windows::showI2cCode() {
    i2cCode_->exec();
}

TForm3* Windows::frameratehistory1Click() {
    return frameRates_.frameratehistory1Click(nullptr);
}

TForm4* Windows::Networksetting1Click() {
    return placeNew(new TForm4(station_, &main_));
}

TForm5* Windows::gotoTown1Click() {
    return placeNew(new TForm5(station_, &main_));
}

TForm6* Windows::Log1Click() {
    return placeNew(new TForm6(station_, &main_));
}

TForm2* Windows::about1Click() {
    return placeNew(new TForm2(QString::fromStdString(station_.web.homePage), &main_));
}

TGpsForm* Windows::showData1Click() {
    return placeNew(new TGpsForm(station_, &main_));
}

void Windows::selectCOMport1Click() {
    // Lives only for this call: exec returns once the dialog is closed, and the dialog is then
    // destroyed.
    GpsPortDialog dialog(station_.gps, &main_);
    dialog.exec();
}

void Windows::closeAll() {
    // The places of the windows still shown go to the settings file.
    hidePlaced(*filter_, station_.windows.filter);
    hidePlaced(*heartBeat_, station_.windows.heartBeat);
    // hidePlaced leaves the stored place alone when the window is already hidden. It also bypasses
    // Watchlist1Click, so the menu check does not change here.
    hidePlaced(*watchList_, station_.windows.watchList);
    // Stopped first, so the timer does not fire again for a hidden window.
    aaManager_->aaTimer()->stop();
    hidePlaced(*aaManager_, station_.windows.aaManager);
    iff_->hide();
    comSetup_->hide();
    tileNotice_->hide();
    i2cCode_->hide();
}

}  // namespace aerotrace
