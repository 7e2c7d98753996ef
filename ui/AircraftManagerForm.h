#pragma once
// The aircraft manager "Aircraftmanager": the lists of unknown and known aircraft, the
// reading of saved registry pages into the known list, and the cleaning of both lists.
// Created hidden at start-up and kept for the run; the lists are read when it is made and
// afterwards only by its own operations.
#include <QWidget>

#include "tracking/AircraftManager.h"

class QFileDialog;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace aerotrace {

class Station;

class TAAmanager : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDesignWidth = 944;
    static constexpr int kDesignHeight = 661;

    explicit TAAmanager(Station& station, QWidget* parent = nullptr);
    ~TAAmanager() override;

    // `manageunknownaircraft1Click` (menu item, tool button, the window's "Close" and its
    // title-bar button): flips the menu check and shows or hides the window at its remembered
    // place; hiding stops the page reading.
    void manageunknownaircraft1Click();
    bool managerChecked() const { return checked_; }

    // "read HTML-File": one page now, then one a second while the window stays open.
    void readHtmlClick();
    // "select HTML-directory".
    void selectHtmlDirectoryClick();

    AircraftManager& manager() { return manager_; }
    QFileDialog* htmlOpenDialog() const { return htmlOpenDialog_; }
    QTimer* aaTimer() const { return aaTimer_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QPushButton* button(const char* caption, const char* hint);
    // Shows the lists again when an operation reloaded them.
    void showLists();

    Station& station_;
    AircraftManager manager_;
    bool checked_ = false;
    int64_t listsShown_ = -1;
    QGroupBox *ufoGroupBox_, *extraGroupBox_;
    QPlainTextEdit *ufoMemo_, *extraMemo_, *infoMemo_;
    QFileDialog* htmlOpenDialog_ = nullptr;
    QTimer* aaTimer_;
};

}  // namespace aerotrace
