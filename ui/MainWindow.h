#pragma once
// The main window: shows the station. For now the side panel's two lists, "RAW-data and
// Info" (Memo1) and "decoded data" (Memo2), each switched by a click.
#include <QMainWindow>

#include "station/Station.h"

class QPlainTextEdit;

namespace aerotrace {

class DecoderWindows;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // variantSuffix: "  (small)" or "  (big)".
    MainWindow(Station& station, const QString& variantSuffix);
    ~MainWindow() override;
    Station& station() { return station_; }

    QPlainTextEdit* memo1() const { return memo1_; }
    QPlainTextEdit* memo2() const { return memo2_; }
    DecoderWindows& decoderWindows() const { return *decoderWindows_; }

    // The list switches: the RAW-data listing, the decoded-data listing.
    void Memo1Click();
    void Memo2Click();

  private:
    void bindList(MessageList& list, QPlainTextEdit* view);

    Station& station_;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    DecoderWindows* decoderWindows_ = nullptr;
};

}  // namespace aerotrace
