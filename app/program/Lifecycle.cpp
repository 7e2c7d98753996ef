#include "Lifecycle.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "decode/Interrogators.h"
#include "map/StartupData.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// The data folders below the program folder, parents first.
constexpr const char* kFolders[] = {
    "maps",  // region maps
    "maps/europe",
    "maps/europe/west",
    "maps/europe/uk",
    "maps/europe/north",
    "maps/europe/east",
    "maps/europe/south",
    "maps/europe/balkan",
    "maps/gus",
    "maps/africa",
    "maps/antarctica",
    "maps/asia",
    "maps/asia/west",
    "maps/asia/central",
    "maps/asia/east",
    "maps/northamerica",
    "maps/northamerica/canada",
    "maps/northamerica/usa",
    "maps/northamerica/carib",
    "maps/southamerica",
    "log",  // diagnostic logs
    "osm",
    "mpq",
    "aer",   // background tiles
    "save",  // position files
    "ssb1",  // airports, ILS, routes, radar sites
    "html",  // saved registry pages
    "gpx",   // GPX overlays
    "srtm",
    "srtm/tile",
    "srtm/lupe",
};

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The run-time state of the other parts, as at the start of a run.
void resetRunState(Station& station) {
    station.ring.reset();
    station.intake.zeroTime = 0;
    station.intake.zeroTimeCorrections = 0;
    station.options.localRawOnly = true;
    station.selection.selectionHold = 0;
    station.view.NewReceiverPosition(51.0 * kDegree, 6.0 * kDegree);
    station.planes.reset();
    station.cycle.reset();  // no frame-rate samples; the statistics period starts now
    station.decoder.interrogatorCounts.fill(0);
    station.decoder.topInterrogators = kFirstTopInterrogators;
    station.watchList.clear();
    station.intake.serialRx.clear();
    station.intake.netRx.clear();
    station.decoderLink.settings.i2cCode.bytes[0] = 0;
    station.gps.reset();
    station.view.cacheCenterLat();
    station.view.setZoomLevel(56);
}

// The main window centred on the screen, when there is one.
void centreMainWindow(Station& station) {
    WindowPlaces& w = station.windows;
    if (w.screenWidth <= 0 || w.screenHeight <= 0) return;
    w.main.left = (w.screenWidth - w.main.width) / 2;
    w.main.top = (w.screenHeight - w.main.height) / 2;
}

// Before the settings are read: the big table over the main window, the other windows at no
// place of their own yet.
void resetWindowPlaces(Station& station) {
    WindowPlaces& w = station.windows;
    w.table = w.main;
    w.filter = w.watchList = w.aaManager = w.heartBeat = WindowPlace{};
    station.initFile.kept.htmlPath = station.programFolder + "html/";
}

}  // namespace

void kommandozeile(Station& station, const std::vector<char>& switches) {
    for (const char letter : switches) {
        switch (letter) {
            case 'A':
                station.decoderLink.settings.connectAtStart = true;
                break;
            case 'E':
                station.options.errorLogEnabled = true;
                break;
            case 'L':
                station.options.mainLogEnabled = true;
                break;
            case 'M':
                station.options.skipOsmNotice = true;
                break;
            case 'R':
                if (!station.rawServer.active()) station.rawServer.RAWServerStartStop();
                break;
            case 'S':
                if (!station.decodedServer.active()) station.decodedServer.ServerStartStop();
                break;
            case 'T':
                station.options.showTimeGauge = true;
                break;
            case 'U':
                station.options.serialLogEnabled = true;
                break;
            default:
                break;
        }
    }
}

void makedir(Station& station, const std::string& relativePath) {
    namespace fs = std::filesystem;
    const std::string path = station.programFolder + relativePath;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec))
        throw std::runtime_error("Verzeichnis " + path + " kann nicht erstellt werden");
}

bool startUp(Station& station, const std::vector<char>& switches, SerialSourceOutlet* replay,
             std::string& error) {
    if (replay) {
        station.cycle.serialSource = replay;
        station.decoderLink.setRecordingPlays(true);
    }

    kommandozeile(station, switches);
    station.mapDownloads.menuEnabled = true;  // "download maps from internet"
    try {
        for (const char* folder : kFolders) makedir(station, folder);
    } catch (const std::runtime_error& e) {
        error = e.what();
        station.memo1.add(error);
        return false;
    }
    osm_CleanUp(station.programFolder);

    station.logs.StartLog();
    station.logs.StartErrorLog();
    station.logs.StartUsbLog();

    centreMainWindow(station);

    loadDataFiles(station);

    resetRunState(station);
    resetWindowPlaces(station);

    station.initFile.LoadInit();
    loadDataFilesAfterSettings(station);  // after the settings file: its town size applies

    station.positions.applyStartPosition();
    station.windows.maximized = station.windows.startMaximized;

    if (station.decoderLink.settings.connectAtStart) station.decoderLink.connect();
    return true;
}

void shutDown(Station& station) {
    station.decoderLink.KillCommunication();
    station.cycle.enableTimer1(false);
    if (station.gps.inUse()) station.gps.use1Click();

    station.logs.StopLog();
    station.logs.StopErrorLog();
    station.logs.StopUsbLog();

    station.outlets.watchList->closeWatchLog();

    // The servers' menu checks outlive the servers: the settings file records them.
    station.initFile.serversAtClose =
        InitFile::ServersOn{station.decodedServer.active(), station.rawServer.active()};
    if (station.rawClient.active()) station.rawClient.RawClientStartStop();
    if (station.decodedServer.active()) station.decodedServer.ServerStartStop();
    if (station.rawServer.active()) station.rawServer.RAWServerStartStop();

    station.initFile.SaveInit();
    SaveIntStat(station.programFolder, station.decoder.interrogatorCounts);
    station.positions.saveposition(PositionFiles::Last);
}

}  // namespace aerotrace
