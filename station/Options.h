#pragma once
// Every menu check, radio choice and switch the core reads, with its default. The windows bind
// their menu items to these fields and the settings file reads and writes them.
#include <cstdint>

namespace aerotrace {

enum class DecoderType : int { None = 0, Kestrel = 1, RxControl = 2, Beast = 3 };

struct StationOptions {
    // Decoder link and frame forms.
    int tagClockHz = 12'000'000;  // "MLAT clock (TAG)": 12 MHz or 20 MHz
    DecoderType decoderType = DecoderType::None;
    bool kestrelBinary = false;      // Kestrel "binary data format"
    bool beastBinaryFormat = false;  // Beast `binaryformat1` "binary data format"
    bool netBinary = false;          // the network source sends the binary form
    bool autoRegulation = false;     // automatic comparator-offset regulation

    // Lists.
    bool rawListing = false;         // every stored frame listed in Memo1
    bool displayMaximised = false;   // the map fills the window, Memo1 hidden
    bool decodedListVisible = true;  // `Memo2visible`, "show decoded data"
    bool decodedListing = true;      // toggled by clicking Memo2; not stored
    bool showTimeGauge = false;      // the "/T" start switch
    // Shows the developer controls (the IFF timeline's tool button); nothing sets it.
    bool developerSwitch = false;

    // Decoding.
    bool groundRadar = false;    // View "Ground RADAR" (`GroundRADAR1`)
    bool filterEnabled = false;  // `filter1`
    // Config "Aircraft track": the first position of an aircraft may come from one message,
    // decoded relative to the receiver (keys SingleFrameDetectAir, SingleFrameDetectSurface).
    bool allAirTargetsWithin180NM = false;     // `allairtargetswithin180NM1`
    bool allSurfaceTargetsWithin45NM = false;  // `allsurfacetargetswithin45NM1`

    // Aircraft table.
    int dropSeconds = 300;      // Config "drop Aircraft"; 0 or less = never
    bool hideAfter20s = false;  // "hide it after 20 sec"

    // Aircraft logs.
    bool logDetected = false;  // `LogDetected`
    bool logSelected = false;  // `LogSelect`

    // Diagnostic logs, from the start options only.
    bool mainLogEnabled = false;    // "/L"
    bool errorLogEnabled = false;   // "/E"
    bool serialLogEnabled = false;  // "/U"
    bool skipOsmNotice = false;     // "/M": no notice before the first map tile is fetched

    // RAW-data server.
    bool localRawOnly = true;  // `LocalRawOnly`: forward only frames of the local decoder
};

// Counters raised by the intake and the decoder, read and reset by the main cycle.
struct StationCounters {
    int64_t frameCount = 0;
    int64_t localFrameCount = 0;
    int64_t agcFrameCount = 0;
    int64_t crcFailCount = 0;
    int heartbeatSeen = 0;  // 0..3
    int timeTagSeen = 0;    // 0..3
    int paintTick = 0;      // cycles since the last map repaint
};

// Which aircraft the user is looking at.
struct SelectionState {
    int pickedSlot = 0;     // picked in the aircraft list
    int selectionHold = 0;  // 30 when a row is picked; while >= 1 only its lines are listed
    int mapSelected = -1;   // the map's selected aircraft; -1 = none
    // The order of both aircraft grids, chosen by a header click; not stored.
    int sortColumn = 0;
    bool sortAscending = false;
};

}  // namespace aerotrace
