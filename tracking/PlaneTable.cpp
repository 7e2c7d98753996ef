#include "tracking/PlaneTable.h"

#include <cstdlib>
#include <new>

#include "station/Station.h"

namespace aerotrace {

PlaneTable::PlaneTable(Station& station, int capacity) : station_(station), capacity_(capacity) {
    // calloc hands out untouched zero pages for a block this size: the big build's tracks
    // cost memory only for the slots that are used.
    records_ = static_cast<PlaneRecord*>(std::calloc(std::size_t(capacity), sizeof(PlaneRecord)));
    trackBlock_ = static_cast<TrackPoint*>(
        std::calloc(std::size_t(capacity) * kTrackPoints, sizeof(TrackPoint)));
    if (!records_ || !trackBlock_) throw std::bad_alloc();
    reset();
}

PlaneTable::~PlaneTable() {
    std::free(records_);
    std::free(trackBlock_);
}

void PlaneTable::reset() {
    for (int slot = 0; slot < capacity_; ++slot) {
        new (&records_[slot]) PlaneRecord();
        records_[slot].track = trackBlock_ + std::size_t(slot) * kTrackPoints;
    }
    maxSlot_ = 1;
}

uint32_t PlaneTable::slotColour(int slot) {
    // black, red, green, blue, gray, purple, olive, navy as 0x00BBGGRR
    static constexpr uint32_t kColours[8] = {0x000000, 0x0000FF, 0x008000, 0xFF0000,
                                             0x808080, 0x800080, 0x008080, 0x800000};
    return kColours[slot % 8];
}

int PlaneTable::FindPlane(uint32_t address) {
    for (int slot = 0; slot <= maxSlot_; ++slot) {
        PlaneRecord& p = records_[slot];
        if (p.used && p.address == address) {
            p.lastSeen = station_.clock.now();
            return slot;
        }
    }
    return capacity_;
}

int PlaneTable::NewPlane(uint32_t address) {
    int slot = 0;
    while (slot < capacity_ && records_[slot].used) ++slot;
    if (slot == capacity_) return capacity_;
    if (slot > maxSlot_) maxSlot_ = slot;
    PlaneRecord& p = records_[slot];
    TrackPoint* track = p.track;
    p = PlaneRecord();
    p.track = track;
    p.used = true;
    p.address = address;
    p.firstSeen = p.lastSeen = station_.clock.now();
    p.colour = slotColour(slot);
    return slot;
}

int PlaneTable::AgeAircraft(int slot) {
    PlaneRecord& p = records_[slot];
    return int((station_.clock.now() - p.lastSeen) * kSecondsPerDay + 0.5);
}

}  // namespace aerotrace
