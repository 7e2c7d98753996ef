#pragma once
// What the core hands to the parts around it: the servers, the sub-windows and the map.
// Each outlet does nothing until the part that owns it is connected, so the decoder and the
// aircraft table can always call them.
#include <cstdint>
#include <string_view>

namespace aerotrace {

struct HeartbeatSample;

class RawDataServerOutlet {
public:
    virtual ~RawDataServerOutlet() = default;
    virtual bool active() const { return false; }
    virtual void RAWServerSend2All(std::string_view) {}
};

class DecodedDataServerOutlet {
public:
    virtual ~DecodedDataServerOutlet() = default;
    virtual void ServerSendMSG(int /*slot*/, int /*transmissionType*/) {}
    virtual void ServerSendAir(int /*slot*/) {}
    virtual void ServerSendId(int /*slot*/) {}
};

class FilterOutlet {
public:
    virtual ~FilterOutlet() = default;
    virtual uint32_t filterAddress() const { return 0xFFFFFFFF; }
    virtual void frameIntake(int /*slot*/) {}
};

class WatchListOutlet {
public:
    virtual ~WatchListOutlet() = default;
    virtual void CheckNewPlane(uint32_t /*address*/, int /*slot*/) {}
};

class HeartbeatOutlet {
public:
    virtual ~HeartbeatOutlet() = default;
    virtual bool visible() const { return false; }
    virtual void addSample(const HeartbeatSample&) {}
    virtual void redraw() {}
};

class InterrogatorTimelineOutlet {
public:
    virtual ~InterrogatorTimelineOutlet() = default;
    virtual bool visible() const { return false; }
    virtual void add(int /*code*/, int /*slot*/, uint32_t /*colour*/) {}
};

class MapOutlet {
public:
    virtual ~MapOutlet() = default;
    virtual void repaintPPI(bool /*reproject*/, bool /*redrawStatic*/) {}
};

// A warning box with an OK button; headless runs and tests only record it.
class MessageBoxOutlet {
public:
    virtual ~MessageBoxOutlet() = default;
    virtual void warning(std::string_view /*text*/) {}
};

struct Outlets {
    RawDataServerOutlet* rawServer;
    DecodedDataServerOutlet* decodedServer;
    FilterOutlet* filter;
    WatchListOutlet* watchList;
    HeartbeatOutlet* heartbeat;
    InterrogatorTimelineOutlet* interrogatorTimeline;
    MapOutlet* map;
    MessageBoxOutlet* messageBox;

    Outlets();  // every outlet a do-nothing one
};

}  // namespace aerotrace
