#pragma once
// The aircraft table: one fixed array of slots, allocated once for the whole run.
#include <cstdint>

#include "tracking/PlaneRecord.h"

namespace aerotrace {

class Station;

class PlaneTable {
public:
    // capacity is fixed by the build: 256 in the small program, 16,384 in the big one.
    PlaneTable(Station& station, int capacity);
    ~PlaneTable();
    PlaneTable(const PlaneTable&) = delete;
    PlaneTable& operator=(const PlaneTable&) = delete;

    int capacity() const { return capacity_; }
    int maxSlot() const { return maxSlot_; }
    bool validSlot(int slot) const { return slot >= 0 && slot <= maxSlot_; }

    PlaneRecord& operator[](int slot) { return records_[slot]; }
    const PlaneRecord& operator[](int slot) const { return records_[slot]; }

    // The slot of the address (refreshing its lastSeen), or capacity() when absent.
    int FindPlane(uint32_t address);
    // Takes and initialises the lowest free slot; capacity() when the table is full.
    int NewPlane(uint32_t address);
    // The ageing step of the table refresh for one used slot: seconds of silence; marks the
    // slot stale or drops it.
    int AgeAircraft(int slot);

    // Every slot free, distance unknown, maxSlot 1.
    void reset();

    // The colour of a slot's track and label, 0x00BBGGRR.
    static uint32_t slotColour(int slot);

private:
    Station& station_;
    int capacity_;
    int maxSlot_ = 1;
    PlaneRecord* records_ = nullptr;
    TrackPoint* trackBlock_ = nullptr;
};

}  // namespace aerotrace
