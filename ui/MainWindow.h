#pragma once
// The main window `TForm1`: the map, the side panel with the aircraft list `StringGrid1`, the
// lists "RAW-data and Info" (`Memo1`) and "decoded data" (`Memo2`) and the status labels, the
// status bar, the tool bar and the menus. It shows the station and forwards the user's
// commands to it; the sub-windows that live for the whole run are made here.
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "station/Station.h"

class QLabel;
class QPushButton;
class QButtonGroup;
class QGroupBox;
class QProgressBar;
class QSlider;
class QToolButton;

namespace aerotrace {

class AircraftGrid;
class AircraftTableModel;
class AircraftTables;
class LineList;
class MenuBinder;
class TTableForm;
class THeartBeatForm;
class FrameRateWindows;
class Windows;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // variantSuffix: "  (small)" or "  (big)".
    MainWindow(Station& station, const QString& variantSuffix);
    ~MainWindow() override;
    Station& station() { return station_; }

    LineList* memo1() const { return memo1_; }
    LineList* memo2() const { return memo2_; }
    AircraftGrid* aircraftList() const { return stringGrid1_; }
    QWidget* mapArea() const { return image1_; }
    QWidget* panel() const { return panel1_; }
    TTableForm& bigTable() { return *bigTable_; }
    THeartBeatForm& heartBeatForm();
    // The table duty's outlet: the list's rows and the big table.
    AircraftListOutlet& aircraftTables();
    Windows& windows() { return *windows_; }
    // A menu item or tool button by its name (`Aircraft1`, `ToolButton21` ...).
    QAction* action(const QString& name) const;

    // The list switches: the RAW-data listing, the decoded-data listing.
    void Memo1Click();
    void Memo2Click();

    // Lays the window out for its size (also after maximising the map or hiding Memo2).
    void FormResize();
    // Shows the core's texts and the decoder's controls as they are now.
    void refreshTexts();
    // Reads every menu check and tool-button state from the station.
    void refreshMenus();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void bindList(MessageList& list, LineList* view);
    void buildPanel(QWidget* central);
    void buildStatusBar();
    void buildMenus();
    void buildToolBar();
    void centreOnScreen();

    Station& station_;
    std::unique_ptr<AircraftTableModel> listModel_;
    std::unique_ptr<TTableForm> bigTable_;
    std::unique_ptr<AircraftTables> tables_;
    std::unique_ptr<Windows> windows_;
    MenuBinder* menus_ = nullptr;

    QWidget* central_ = nullptr;
    QWidget* image1_ = nullptr;  // the map
    QWidget* panel1_ = nullptr;
    AircraftGrid* stringGrid1_ = nullptr;
    LineList* memo1_ = nullptr;
    LineList* memo2_ = nullptr;
    QLabel *memo1Title_ = nullptr, *memo2Title_ = nullptr;
    QLabel *label8_ = nullptr, *label5_ = nullptr, *label1_ = nullptr, *timeLabel_ = nullptr;
    QLabel *label2_ = nullptr, *label4_ = nullptr, *label3_ = nullptr, *label6_ = nullptr;
    QLabel* timeKorrLabel_ = nullptr;
    QProgressBar* timeGauge_ = nullptr;
    QSlider* trackBar1_ = nullptr;
    QGroupBox* radioGroup1_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;
    QPushButton *buttonStart_ = nullptr, *buttonStop_ = nullptr;
    QPushButton *button1_ = nullptr, *button2_ = nullptr;  // "select COM-Port", "Connect"
    QProgressBar* progressBar1_ = nullptr;
    QLabel* statusPanels_[6] = {};
    QTimer textTimer_;
};

}  // namespace aerotrace
