#pragma once
// What the core hands to the parts around it (the windows, the map, the message boxes, the
// watch list): the outlets, all connected in one place of the program. Each does nothing
// until it is connected, so the core can always call them. The windows in turn call the
// station's parts directly.
//
// Below them, the interfaces through which one core part calls another where a stand-in may
// take the other's place (a replay for the decoder port, recorders in tests). The station
// hands each part the ones it uses when it builds it; they are no outlets.
#include <cstdint>
#include <string>
#include <string_view>

namespace aerotrace {

class FilterOutlet {
  public:
    virtual ~FilterOutlet() = default;
    virtual uint32_t filterAddress() const { return 0xFFFFFFFF; }
    // A row picked in an aircraft grid hands its address to the filter.
    virtual void SetFilterAddress(uint32_t /*address*/) {}
    // A frame of the filter address was accepted; text: its decoded line, when one was made.
    virtual void frameIntake(int /*slot*/, std::string_view /*text*/) {}
    // While the filter writes its log, every frame's decoded line is made for it.
    virtual bool wantsDecodedLine() const { return false; }
};

class WatchListOutlet {
  public:
    virtual ~WatchListOutlet() = default;
    virtual void CheckNewPlane(uint32_t /*address*/, int /*slot*/) {}
    // The main cycle's two checks; the aircraft check returns the text of status panel 5.
    virtual void WatchlistCheckAllflights() {}
    virtual std::string WatchlistCheckAllPlane() { return {}; }
    virtual void closeWatchLog() {}
};

// The watch list's window: its grid, and the system beep that announces a watched flight.
class WatchListWindowOutlet {
  public:
    virtual ~WatchListWindowOutlet() = default;
    virtual void updateWatchlistStringGrid() {}
    virtual void beep() {}
};

// The decoder status window; the samples it draws are in the decoder link's heartbeat ring.
class HeartbeatOutlet {
  public:
    virtual ~HeartbeatOutlet() = default;
    virtual bool visible() const { return false; }
    virtual void redraw() {}
};

class InterrogatorTimelineOutlet {
  public:
    virtual ~InterrogatorTimelineOutlet() = default;
    virtual bool visible() const { return false; }
    virtual void add(int /*code*/, int /*slot*/, uint32_t /*colour*/) {}
};

// The aircraft list of the main window and the big table. The table duty ages the aircraft
// itself and hands each used slot to writeRow before ageing it, highest slot first.
class AircraftListOutlet {
  public:
    virtual ~AircraftListOutlet() = default;
    virtual void beginRefresh() {}
    virtual void writeRow(int /*slot*/) {}
    virtual void endRefresh() {}
    virtual bool bigTableVisible() const { return false; }
    virtual void FillBigTable() {}
};

// The frame-rate history window(s).
class FrameRateWindowOutlet {
  public:
    virtual ~FrameRateWindowOutlet() = default;
    virtual void makegrafik() {}
};

class MapOutlet {
  public:
    virtual ~MapOutlet() = default;
    // The scene's drawing, called only by MapView::repaintPPI (the redraw entry for everyone
    // else) after it has projected and updated the predicted positions. rebuildStatic: the
    // static layer must be redrawn. An exception is caught and logged by the caller.
    virtual void zeichne(bool /*rebuildStatic*/) {}
    // The view's status-bar texts, labels or enabled commands (MapView::texts) changed.
    virtual void viewTextsChanged() {}
};

// A warning box with an OK button; headless runs and tests only record it.
class MessageBoxOutlet {
  public:
    virtual ~MessageBoxOutlet() = default;
    virtual void warning(std::string_view /*text*/) {}
    // The same with a title of its own and an exclamation icon.
    virtual void exclamation(std::string_view /*title*/, std::string_view text) { warning(text); }
    // A question box with OK and Cancel; true for OK. Headless runs answer Cancel.
    virtual bool confirm(std::string_view /*title*/, std::string_view /*text*/) { return false; }
};

struct Outlets {
    FilterOutlet* filter;
    WatchListOutlet* watchList;
    WatchListWindowOutlet* watchListWindow;
    HeartbeatOutlet* heartbeat;
    InterrogatorTimelineOutlet* interrogatorTimeline;
    MapOutlet* map;
    MessageBoxOutlet* messageBox;
    AircraftListOutlet* aircraftList;
    FrameRateWindowOutlet* frameRateWindow;

    Outlets();  // every outlet a do-nothing one
};

// --- between core parts -------------------------------------------------------------------

class RawDataServerOutlet {
  public:
    virtual ~RawDataServerOutlet() = default;
    virtual bool active() const { return false; }
    virtual void RAWServerSend2All(std::string_view) {}
    virtual void RAWServerStartStop() {}
    // Every line handed to the server has left for its clients (or been dropped with them).
    virtual bool allSent() const { return true; }
};

class DecodedDataServerOutlet {
  public:
    virtual ~DecodedDataServerOutlet() = default;
    virtual void ServerSendMSG(int /*slot*/, int /*transmissionType*/) {}
    virtual void ServerSendAir(int /*slot*/) {}
    virtual void ServerSendId(int /*slot*/) {}
    virtual bool active() const { return false; }
    virtual void ServerStartStop() {}
    virtual bool allSent() const { return true; }
};

// The decoder port as the main cycle reads it. The serial link connects the real port; a
// replay of a recording stands in for it.
class SerialSourceOutlet {
  public:
    virtual ~SerialSourceOutlet() = default;
    virtual bool portOpen() const { return false; }
    // The serial intake step: reads what waits and hands it to the intake
    // (Intake::serialChunkArrived). True when the ring filled up while frames still wait in
    // the serial buffer: the cycle then decodes and cuts again.
    virtual bool Workoff() { return false; }
    // While the main cycle rests: on, the source calls MainCycle::inputArrived when bytes
    // arrive; off, it stops. False when it cannot, and the cycle keeps its period.
    virtual bool wakeOnArrival(bool /*on*/) { return false; }
};

// What the main cycle and the start and stop of the program ask of the decoder link.
class DecoderLinkOutlet {
  public:
    virtual ~DecoderLinkOutlet() = default;
    virtual int decoderMode() const { return 0; }        // Kestrel mode 0..4 (`RadioGroup1`)
    virtual int currentUrefOffset() const { return 0; }  // mV, the offset last sent or read
    virtual void setAgcOffset(int /*mV*/) {}             // 0..254; 255 resends the current one
    virtual void connect() {}                            // "connect at Start"
    virtual void KillCommunication() {}                  // stop the decoder, close the port
};

// The RAW-data client as the main cycle sees it.
class RawClientOutlet {
  public:
    virtual ~RawClientOutlet() = default;
    virtual bool active() const { return false; }         // `rawClientActive`
    virtual bool atDefaultHost() const { return false; }  // the host is the built-in default
    virtual void RawClientStartStop() {}
    // The main cycle's read: what arrived since the last cycle goes to the network intake.
    virtual void takeReceived() {}
    // As SerialSourceOutlet::wakeOnArrival.
    virtual bool wakeOnArrival(bool /*on*/) { return false; }
};

}  // namespace aerotrace
