#pragma once
#include <QMainWindow>
#include <memory>

#include "station/Station.h"

namespace aerotrace {

// The main window: owns the station for the whole run and shows it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(std::unique_ptr<Station> station, const QString& variantSuffix);
    Station& station() { return *station_; }

private:
    std::unique_ptr<Station> station_;
};

}  // namespace aerotrace
