#include "ui/MainWindow.h"

#include <QLabel>

namespace aerotrace {

MainWindow::MainWindow(std::unique_ptr<Station> station, const QString& variantSuffix)
    : station_(std::move(station)) {
    setWindowTitle(QString::fromLatin1(kProgramTitle) + variantSuffix);
    auto* label = new QLabel(windowTitle(), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 768);
}

}  // namespace aerotrace
