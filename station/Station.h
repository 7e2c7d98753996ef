#pragma once
// The one object that owns all program state for the whole run. The program owns one, with
// or without its window (which shows it); each tool owns one of its own.
#include <string>

#include "decode/CprDecoder.h"
#include "decode/FrameApply.h"
#include "decode/FrameDecoder.h"
#include "feeds/DecoderLink.h"
#include "feeds/NetworkSetup.h"
#include "feeds/RawClient.h"
#include "gps/GpsReceiver.h"
#include "intake/FrameRing.h"
#include "intake/Intake.h"
#include "intake/MainCycle.h"
#include "map/BackgroundPictures.h"
#include "map/Gpx.h"
#include "map/MapDownloads.h"
#include "map/MapFiles.h"
#include "map/MapLists.h"
#include "map/MapView.h"
#include "map/PortMap.h"
#include "map/SrtmBackground.h"
#include "map/TileBackground.h"
#include "net/DecodedDataServer.h"
#include "net/RawDataServer.h"
#include "persist/DownloadFile.h"
#include "persist/InitFile.h"
#include "persist/Logs.h"
#include "persist/PositionFiles.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "station/ProgramTitle.h"
#include "station/StatusTexts.h"
#include "station/WebAddresses.h"
#include "station/WindowPlace.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/AircraftFilter.h"
#include "tracking/PlaneTable.h"
#include "tracking/Tracks.h"
#include "tracking/WatchList.h"

namespace aerotrace {

class Station {
  public:
    // capacity: the aircraft slots of the build. programFolder: where the data folders live,
    // with a trailing "/".
    Station(int capacity, std::string programFolder);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    std::string programFolder;
    Clock clock;
    StationOptions options;
    StationCounters counters;
    SelectionState selection;
    StatusTexts status;
    MessageList memo1;  // "RAW-data and Info"
    MessageList memo2;  // "decoded data"
    Outlets outlets;

    Logs logs;
    FrameRing ring;
    Intake intake;
    AircraftDatabase airframes;
    PlaneTable planes;
    MapView view;
    MapLists maps;  // outlines, state names, towns, airports, routes, radar sites, GPX
    Tracks tracks;
    WatchList watchList{{clock, planes, airframes, view, outlets, programFolder}};
    TPortMap portMap;
    MapFiles mapFiles;  // the loaders of the map lists and the region folders
    TGpx gpx;           // the GPX overlay's reader
    CprDecoder cpr;
    DecoderLink decoderLink{*this};           // the serial decoder: port, detection, commands
    GpsReceiver gps{{clock, view, outlets}};  // NMEA input on the second serial port
    FrameApply apply;                         // acts on each decoded frame: tracks, lines, the map
    FrameDecoder decoder;
    MainCycle cycle;
    NetworkSettings network;          // server ports, the RAW-data client's remote station
    RawClient rawClient;              // frames from a remote station
    DecodedDataServer decodedServer;  // "MSG", "AIR", "ID" lines
    RawDataServer rawServer;          // every frame as a text line
    // The one aircraft followed in the filter window, and its log.
    AircraftFilter filter{{clock, planes, ring, view, outlets, programFolder}};

    WindowPlaces windows;            // the main window and the sub-windows' places
    WebAddresses web;                // tile, SRTM, download and registry servers
    BackgroundPictures backgrounds;  // the tile and SRTM pictures under the map
    InitFile initFile{*this};        // "initfile.txt"
    PositionFiles positions{*this};  // saved views, "save/default.pos" and "save/lastpos.pos"

    WebDownloads downloads{logs};          // files fetched from the web servers
    MapDownloads mapDownloads{*this};      // region maps from the download server
    TileBackground tileBackground{*this};  // the background picture made from map tiles
    SrtmBackground srtmBackground{*this};  // the relief picture made from SRTM cells
};

// The folder of a file path with a trailing "/" (the executable's folder for the program).
std::string folderWithSlash(const std::string& path);

}  // namespace aerotrace
