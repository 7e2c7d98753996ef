// The Aerotrace program; AEROTRACE_SLOTS and AEROTRACE_VARIANT are fixed by the build.
// With a window or, given --headless, without one: the same station, start-up and shut-down.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Console.h"
#include "Lifecycle.h"
#include "OutletWiring.h"
#include "ProgramOptions.h"
#include "RunControl.h"
#include "SignalPipe.h"
#include "intake/Replay.h"
#include "station/Station.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/SplashScreen.h"

namespace {

// The program folder: --home, or the folder of the executable; always with a trailing "/".
std::string programFolder(const aerotrace::ProgramOptions& options) {
    if (options.home.empty())
        return aerotrace::folderWithSlash(QCoreApplication::applicationFilePath().toStdString());
    std::error_code ec;
    std::filesystem::create_directories(options.home, ec);
    std::string folder = std::filesystem::absolute(options.home, ec).lexically_normal().string();
    if (folder.empty()) folder = options.home;
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

void failure(bool headless, const std::string& text) {
    if (headless) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Aerotrace"),
                          QString::fromLocal8Bit(text.c_str()));
}

// The main window where start-up (the settings, the start position) put it.
void placeMainWindow(QWidget& window, const aerotrace::WindowPlaces& places) {
    const aerotrace::WindowPlace& p = places.main;
    if (p.width > 0 && p.height > 0) window.setGeometry(p.left, p.top, p.width, p.height);
    if (places.maximized)
        window.showMaximized();
    else
        window.show();
}

// Where the main window is now, for the settings file and the last position.
void storeMainWindowPlace(const QWidget& window, aerotrace::WindowPlaces& places) {
    const QRect r = window.isMaximized() ? window.normalGeometry() : window.geometry();
    places.main = aerotrace::WindowPlace{r.top(), r.left(), r.width(), r.height()};
    places.maximized = window.isMaximized();
}

// What the command line gives for this run wins over the settings file.
void pinCommandLineSettings(const aerotrace::ProgramOptions& options, aerotrace::InitFile& file) {
    if (!options.serial.port.empty()) file.pin("ComPort");
    if (options.serial.baudRate > 0) file.pin("CustomBaudRate");
    if (options.serial.decoder)
        for (const char* key :
             {"DecoderKestrel", "DecoderGNS5890", "DecoderRxcontrol", "DecoderBeast"})
            file.pin(key);
    if (options.serverPort > 0) file.pin("ServerPort");
    if (options.rawServerPort > 0) file.pin("RAWServerPort");
}

// A window needs a display; without one the window system's start would abort the program.
// A platform named in the environment is left to Qt to open.
bool displayToShowOn() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // A reader of standard output or a client that goes away is noticed where it is written
    // to, not by being killed.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const aerotrace::ProgramOptions options = aerotrace::parseProgramOptions(args);
    if (options.help) {
        std::fputs(aerotrace::usageText(AEROTRACE_PROGRAM).c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", AEROTRACE_PROGRAM, options.error.c_str(),
                     aerotrace::usageText(AEROTRACE_PROGRAM).c_str());
        return 2;
    }

    std::unique_ptr<QCoreApplication> app;
    if (options.headless) {
        // Without a desktop to work with, Qt's own event loop serves: it waits for the
        // cycle timer to the microsecond, where the GLib loop rounds every wait up to a
        // whole millisecond, which made the 16 ms cycle late by up to 1 ms and cost CPU.
        // An explicit setting in the environment wins.
        if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (!displayToShowOn()) {
            std::fputs(AEROTRACE_PROGRAM
                       ": no display to show the window on; run it with --headless, or "
                       "on a virtual display (xvfb-run)\n",
                       stderr);
            return 1;
        }
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Aerotrace"));
    // "." is the decimal separator of every number text, whatever the regional settings say
    // (the application object has just taken LC_NUMERIC from the environment).
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // The splash window stands from here, before the data files load, until the main window
    // is made.
    std::unique_ptr<aerotrace::TSplashScreenForm> splash;
    if (!options.headless) {
        splash = std::make_unique<aerotrace::TSplashScreenForm>(QStringLiteral(AEROTRACE_VARIANT));
        splash->showAndPaint();
    }

    // With a window, warnings such as a missing data file come as message boxes.
    aerotrace::WidgetMessageBoxes messageBoxes;
    auto station = std::make_unique<aerotrace::Station>(AEROTRACE_SLOTS, programFolder(options));
    if (!options.headless) aerotrace::connectOutlets(*station, {&messageBoxes, nullptr});
    aerotrace::applySerialOptions(options.serial, station->decoderLink);
    if (options.serverPort > 0) station->network.serverPort = options.serverPort;
    if (options.rawServerPort > 0) station->network.rawServerPort = options.rawServerPort;
    pinCommandLineSettings(options, station->initFile);
    std::unique_ptr<aerotrace::Console> console;
    if (options.headless) {
        console = std::make_unique<aerotrace::Console>(*station, options.printDecoded);
        aerotrace::connectOutlets(*station, {console.get(), nullptr});
    }

    if (!options.headless) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            station->windows.screenWidth = screen->availableGeometry().width();
            station->windows.screenHeight = screen->availableGeometry().height();
        }
    }

    // SIGINT and SIGTERM end the run as a close of the main window does: the sub-windows
    // store their places, then the shut-down below runs. A signal during start-up waits in
    // the pipe until a loop runs; when that is a message box's, the box closes, no other
    // opens, and the run ends once start-up is done. exit(), not quit(): quit() leaves the
    // loops of open message boxes running.
    std::unique_ptr<aerotrace::MainWindow> window;
    bool endRequested = false;
    aerotrace::SignalPipe signalPipe([&] {
        endRequested = true;
        messageBoxes.stopShowing();
        if (window) window->close();
        QCoreApplication::exit(0);
    });

    aerotrace::RunControl run(*station, options);
    std::string error;
    if (!run.prepare(error) ||
        !aerotrace::startUp(*station, options.switches, run.replay(), error)) {
        // Without a window the reason is on the terminal already, unless only here.
        if (!console || !console->lastInfoLine().ends_with(error)) failure(options.headless, error);
        return 1;
    }

    // The terminal shows the decoded list of a headless run that prints it.
    if (options.headless && options.printDecoded) station->options.decodedListVisible = true;

    int result = 0;
    if (!endRequested) {
        if (!options.headless) {
            window = std::make_unique<aerotrace::MainWindow>(
                *station, QStringLiteral("  (" AEROTRACE_VARIANT ")"));
            aerotrace::connectOutlets(*station, {&messageBoxes, window.get()});
            placeMainWindow(*window, station->windows);
        }
        splash.reset();
        run.start();
        result = app->exec();
    }

    if (window) storeMainWindowPlace(*window, station->windows);
    aerotrace::shutDown(*station);
    // A log that was asked for and could not be written to its end fails the run.
    if (result == 0 && station->logs.anyFailed()) result = 1;
    aerotrace::disconnectOutlets(*station);
    window.reset();
    console.reset();
    return result;
}
