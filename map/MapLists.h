#pragma once
// The map's geography as the loaders fill it and the scene draws it: outlines, state names,
// towns, airports with runways and ILS, ATS routes, ground radar sites and the GPX overlay.
// Every list has a fixed capacity and is allocated once, when the station is built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "map/FixedList.h"
#include "map/PointList.h"
#include "station/FixedText.h"
#include "station/MapPoint.h"

namespace aerotrace {

// One state-name label.
struct TLandKoordinaten {
    static constexpr int kMoved = 10000000;  // placement marker once moved to a better line
    MapPoint point;                          // the label's anchor
    FixedText<63> name;
    int32_t marker;  // 0 when created, kMoved once moved
    double metric;   // radians: the longest first segment seen so far
};

struct TownRecord {
    MapPoint point;
    char townClass;      // 'A'..'Z', the first character of the file line
    double populationA;  // millions: the larger of the line's third and fourth numbers
    double populationB;  // millions: the fourth number; decides loading and circle size
    FixedText<32> name;
};

struct RunwaySlot {
    FixedText<4> designator;  // empty: the slot is free
    MapPoint endA;
    MapPoint endB;
    int32_t type;  // from "$TYPE="
    bool free() const { return designator.empty(); }
};

struct IlsSlot {
    FixedText<4> designator;  // empty: the slot is free
    int32_t type;
    MapPoint points[6];  // three pairs, in file order
    bool free() const { return designator.empty(); }
};

struct AirportRecord {
    static constexpr int kRunwaySlots = 6;
    FixedText<7> icao;
    FixedText<7> iata;
    FixedText<31> name;
    FixedText<31> city;
    FixedText<31> country;
    MapPoint position;
    int32_t altitude;  // feet
    RunwaySlot runways[kRunwaySlots];
};

// The airports with their ILS slots. The ILS slots (ten per airport) are the bulk of an
// airport's memory and few airports have any, so they live in a block of their own whose
// untouched pages cost nothing.
class AirportList {
  public:
    static constexpr std::size_t kCapacity = 6000;
    static constexpr int kIlsSlots = 10;

    AirportList()
        : ils_(static_cast<IlsSlot*>(std::calloc(kCapacity * kIlsSlots, sizeof(IlsSlot)))) {
        if (!ils_) throw std::bad_alloc();
    }

    // A new airport with all runway and ILS slots free, or nullptr once the list is full.
    AirportRecord* append() {
        AirportRecord* airport = records_.append();
        if (!airport) return nullptr;
        for (IlsSlot& slot : ils(records_.size() - 1))
            if (!slot.free()) slot = IlsSlot{};
        return airport;
    }
    void clear() { records_.clear(); }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    bool full() const { return records_.full(); }
    static constexpr std::size_t capacity() { return kCapacity; }
    AirportRecord& operator[](std::size_t i) { return records_[i]; }
    const AirportRecord& operator[](std::size_t i) const { return records_[i]; }
    AirportRecord* begin() { return records_.begin(); }
    AirportRecord* end() { return records_.end(); }
    const AirportRecord* begin() const { return records_.begin(); }
    const AirportRecord* end() const { return records_.end(); }

    std::span<IlsSlot, kIlsSlots> ils(std::size_t airport) {
        return std::span<IlsSlot, kIlsSlots>(ils_.get() + airport * kIlsSlots, kIlsSlots);
    }
    std::span<const IlsSlot, kIlsSlots> ils(std::size_t airport) const {
        return std::span<const IlsSlot, kIlsSlots>(ils_.get() + airport * kIlsSlots, kIlsSlots);
    }

  private:
    struct Free {
        void operator()(IlsSlot* p) const { std::free(p); }
    };
    FixedList<AirportRecord> records_{kCapacity};
    std::unique_ptr<IlsSlot, Free> ils_;
};

struct RadarSite {
    FixedText<15> name;
    MapPoint position;
};

// One entry of the "load Maps" menu: a region whose maps live in a folder of their own.
struct MapRegion {
    const char* menuItem;  // e.g. "Europewest1"
    const char* caption;   // e.g. "Europe West"
    const char* folder;    // below the program folder, e.g. "maps/europe/west"
    bool enabled = false;  // the folder holds loadable files (Checkcontinents)
    bool checked = false;  // loaded; the item is then disabled until "unload all Maps"
};

inline constexpr std::size_t kMapRegionCount = 16;

struct MapLists {
    static constexpr std::size_t kWorldOutlineCapacity = 20001;
    static constexpr std::size_t kDetailedOutlineCapacity = 2000001;
    static constexpr std::size_t kStateLabelCapacity = 300;
    static constexpr std::size_t kTownCapacity = 4000;
    static constexpr std::size_t kAtsCapacity = 200001;
    static constexpr std::size_t kAtsStopCount = 199970;  // an ATS load stops here
    static constexpr std::size_t kRadarSiteCapacity = 300;
    static constexpr std::size_t kGpxCapacity = 200001;
    static constexpr std::size_t kGpxMaxCount = 200000;  // further points overwrite the spare

    PointList WorldOutline{kWorldOutlineCapacity};
    PointList DetailedOutline{kDetailedOutlineCapacity};  // the loaded regions
    FixedList<TLandKoordinaten> StateLabels{kStateLabelCapacity};
    FixedList<TownRecord> towns{kTownCapacity};
    AirportList airports;
    PointList AtsPoints{kAtsCapacity};
    FixedList<RadarSite> radarSites{kRadarSiteCapacity};
    PointList GpxPoints{kGpxCapacity};

    int runwayCount = 0;     // runways stored by the runway files
    int ilsCount = 0;        // ILS stored by the ILS files
    std::string bigMapFile;  // the binary borders file of the last region loaded from one

    std::array<MapRegion, kMapRegionCount> regions{{
        {"Europewest1", "Europe West", "maps/europe/west"},
        {"EuropeUK1", "Europe UK", "maps/europe/uk"},
        {"EuropeNorth1", "Europe North", "maps/europe/north"},
        {"EuropeSouth1", "Europe South", "maps/europe/south"},
        {"EuropeEast1", "Europe East", "maps/europe/east"},
        {"EuropeBalkan1", "Europe Balkan", "maps/europe/balkan"},
        {"Russia1", "Russia", "maps/gus"},
        {"Afrika1", "Africa", "maps/africa"},
        {"Asiawest1", "Asia west", "maps/asia/west"},
        {"Asiacentral1", "Asia central", "maps/asia/central"},
        {"Asia1", "Asia east", "maps/asia/east"},
        {"Antarctika1", "Antarctica", "maps/antarctica"},
        {"Northamerica1", "Northamerica Canada. Alaska ...", "maps/northamerica/canada"},
        {"NorthamericaUSA1", "Northamerica USA ex. Alaska", "maps/northamerica/usa"},
        {"NorthamericaCarib2", "Northamerica Caribian", "maps/northamerica/carib"},
        {"Southamerica1", "Southamerica", "maps/southamerica"},
    }};
};

}  // namespace aerotrace
