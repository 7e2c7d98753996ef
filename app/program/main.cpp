// The Aerotrace program; AEROTRACE_SLOTS and AEROTRACE_VARIANT are fixed by the build.
#include <QApplication>
#include <memory>

#include "station/Station.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Aerotrace");
    const std::string folder =
        aerotrace::folderWithSlash(QCoreApplication::applicationFilePath().toStdString());
    auto station = std::make_unique<aerotrace::Station>(AEROTRACE_SLOTS, folder);
    aerotrace::MainWindow window(std::move(station), QStringLiteral("  (" AEROTRACE_VARIANT ")"));
    window.show();
    return app.exec();
}
