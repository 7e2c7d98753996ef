#include "tracking/PlaneTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>

#include "station/Clock.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "tracking/AircraftDatabase.h"

namespace aerotrace {
namespace {

// The log of seen aircraft: registration, type and sub-type when the database knows the
// address, else "#" and the country in place of the registration.
void logSeen(AircraftDatabase& airframes, const PlaneRecord& p, char marker) {
    if (p.airframe.found) {
        airframes.reportseen(p.address, p.airframe.registration.view(), p.airframe.type.view(),
                             p.airframe.subType.view(), marker, p.ident.view());
        return;
    }
    std::string registration = "#";  // at most 15 characters: no allocation
    registration += airframes.countryText(p.address);
    airframes.reportseen(p.address, registration, {}, {}, marker, p.ident.view());
}

}  // namespace

PlaneTable::PlaneTable(const PlaneTableParts& parts, int capacity)
    : parts_(parts), capacity_(capacity), trackPool_(capacity) {
    // The records start on a cache line, so each takes five lines rather than six: a block
    // this size comes 16 bytes past a page boundary.
    recordBlock_ = std::calloc(std::size_t(capacity) * sizeof(PlaneRecord) + kCacheLine, 1);
    if (recordBlock_)
        records_ = reinterpret_cast<PlaneRecord*>(
            (reinterpret_cast<uintptr_t>(recordBlock_) + kCacheLine - 1) &
            ~uintptr_t(kCacheLine - 1));
    if (!records_) throw std::bad_alloc();
    std::size_t indexSize = 16;
    int bits = 4;
    while (indexSize < std::size_t(capacity) * 2) {
        indexSize *= 2;
        ++bits;
    }
    index_.assign(indexSize, IndexEntry{0, -1});
    indexMask_ = indexSize - 1;
    indexShift_ = 32 - bits;
    reset();
}

PlaneTable::~PlaneTable() {
    std::free(recordBlock_);
}

void PlaneTable::reset() {
    for (int slot = 0; slot < capacity_; ++slot) new (&records_[slot]) PlaneRecord();
    trackPool_.clear();
    maxSlot_ = 1;
    freeHint_ = 0;
    duplicateSlots_ = 0;
    std::fill(index_.begin(), index_.end(), IndexEntry{0, -1});
}

void PlaneTable::reindex() {
    std::fill(index_.begin(), index_.end(), IndexEntry{0, -1});
    duplicateSlots_ = 0;
    freeHint_ = capacity_;
    for (int slot = 0; slot < capacity_; ++slot) {
        const PlaneRecord& p = records_[slot];
        if (!p.used) {
            freeHint_ = std::min(freeHint_, slot);
            continue;
        }
        if (indexFind(p.address) >= 0)
            ++duplicateSlots_;
        else
            indexInsert(p.address, slot);
    }
}

uint32_t PlaneTable::slotColour(int slot) {
    // black, red, green, blue, gray, purple, olive, navy as 0x00BBGGRR
    static constexpr uint32_t kColours[8] = {0x000000, 0x0000FF, 0x008000, 0xFF0000,
                                             0x808080, 0x800080, 0x008080, 0x800000};
    return kColours[slot % 8];
}

bool PlaneTable::isHeavyType(std::string_view type) {
    static constexpr std::string_view kHeavy[] = {"A38", "A35", "A34", "B74", "B77",
                                                  "DC1", "MD1", "C17", "A12"};
    if (type.size() < 3) return false;
    const std::string_view start = type.substr(0, 3);
    return std::find(std::begin(kHeavy), std::end(kHeavy), start) != std::end(kHeavy);
}

void PlaneTable::warm(std::span<const uint32_t> addresses,
                      std::span<const uint32_t> positioned) const {
    // Real loads: prefetch instructions gained nothing here. Each pass needs the one before.
    long loaded = 0;
    for (uint32_t address : addresses) loaded += index_[home(address)].slot;
    for (uint32_t address : addresses) {
        const int slot = firstProbeSlot(address);
        if (slot < 0) continue;
        const char* record = reinterpret_cast<const char*>(&records_[slot]);
        for (std::size_t at = 0; at < kPlaneRecordDecodedBytes; at += kCacheLine)
            loaded += record[at];
    }
    for (uint32_t address : positioned) {
        const int slot = firstProbeSlot(address);
        if (slot < 0 || !records_[slot].track) continue;
        // The point a position would be written to next; it may span two cache lines.
        const PlaneRecord& p = records_[slot];
        const int nextIndex = p.trackLast + 1;
        const TrackPoint& next =
            p.track[nextIndex > 0 && nextIndex < p.trackCapacity ? nextIndex : 0];
        loaded += reinterpret_cast<const char*>(&next)[0] +
                  reinterpret_cast<const char*>(&next)[sizeof next - 1];
    }
    // Keeps the loads without storing what they read.
    asm volatile("" : : "r"(loaded));
}

long PlaneTable::indexFind(uint32_t address) const {
    for (std::size_t i = home(address);; i = (i + 1) & indexMask_) {
        const IndexEntry& e = index_[i];
        if (e.slot < 0) return -1;
        if (e.address == address) return long(i);
    }
}

void PlaneTable::indexInsert(uint32_t address, int slot) {
    std::size_t i = home(address);
    while (index_[i].slot >= 0) i = (i + 1) & indexMask_;
    index_[i] = IndexEntry{address, slot};
}

void PlaneTable::indexErase(std::size_t position) {
    // Backward-shift deletion: pull later entries of the probe chain into the hole, so no
    // tombstones are needed and every chain stays unbroken.
    std::size_t hole = position;
    for (std::size_t next = (hole + 1) & indexMask_;; next = (next + 1) & indexMask_) {
        if (index_[next].slot < 0) break;
        const std::size_t want = home(index_[next].address);
        // The entry may move into the hole unless its home lies cyclically in (hole, next].
        const bool staysPut =
            hole <= next ? (hole < want && want <= next) : (hole < want || want <= next);
        if (staysPut) continue;
        index_[hole] = index_[next];
        hole = next;
    }
    index_[hole] = IndexEntry{0, -1};
}

int PlaneTable::FindPlane(uint32_t address) {
    long position = indexFind(address);
    if (position < 0) return capacity_;
    int slot = index_[std::size_t(position)].slot;
    if (!records_[slot].used || records_[slot].address != address) {
        // A slot was freed behind the table's back: trust the slots, not the index.
        reindex();
        position = indexFind(address);
        if (position < 0) return capacity_;
        slot = index_[std::size_t(position)].slot;
    }
    records_[slot].lastSeen = parts_.clock.now();
    return slot;
}

void PlaneTable::initialise(int slot, uint32_t address) {
    PlaneRecord& p = records_[slot];
    releaseTrack(p);  // left by a slot that was freed without a drop
    p = PlaneRecord();
    p.used = true;
    p.address = address;
    p.firstSeen = p.lastSeen = parts_.clock.now();
    p.colour = slotColour(slot);
}

int PlaneTable::NewPlane(uint32_t address) {
    int slot = freeHint_;
    while (slot < capacity_ && records_[slot].used) ++slot;
    freeHint_ = slot;
    if (slot == capacity_) return capacity_;
    if (slot > maxSlot_) maxSlot_ = slot;
    initialise(slot, address);
    freeHint_ = slot + 1;

    const long position = indexFind(address);
    if (position < 0) {
        indexInsert(address, slot);
    } else {
        ++duplicateSlots_;
        IndexEntry& e = index_[std::size_t(position)];
        e.slot = std::min(e.slot, int32_t(slot));
    }

    // A record file that fails must not keep the watch list, the server or the log of seen
    // aircraft from hearing of the aircraft: the first failure is raised at the end.
    std::exception_ptr failure;
    PlaneRecord& p = records_[slot];
    p.airframe = parts_.airframes.findairframe(address);
    if (p.airframe.found) {
        if (isHeavyType(p.airframe.type.view())) p.symbolClass = 0;
    } else {
        try {
            parts_.airframes.reportufo(address);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    parts_.outlets.watchList->CheckNewPlane(address, slot);
    decodedServer->ServerSendAir(slot);
    try {
        logSeen(parts_.airframes, p, '>');
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    return slot;
}

int PlaneTable::AgeAircraft(int slot) {
    if (slot < 0 || slot >= capacity_) return 0;
    PlaneRecord& p = records_[slot];
    // Nearest whole second, halves to even; a clock set far back or ahead cannot overflow.
    const double silence = std::nearbyint((parts_.clock.now() - p.lastSeen) * kSecondsPerDay);
    const int seconds = int(std::clamp(silence, -2e9, 2e9));
    if (!p.used) return seconds;

    if (seconds > 10) {
        // The next position needs a fresh even/odd pair or a locally unambiguous decoding.
        p.cprLatEven = p.cprLatOdd = p.cprLonEven = p.cprLonOdd = 0;
        p.stale = true;
    } else {
        p.stale = false;
    }
    const int dropAfter = parts_.options.dropSeconds;
    if (dropAfter > 0 && seconds > dropAfter) drop(slot);
    return seconds;
}

bool PlaneTable::reserveTrack(int slot, int points) {
    if (slot < 0 || slot >= capacity_) return false;
    PlaneRecord& p = records_[slot];
    points = std::min(points, kTrackPoints);
    if (p.track && p.trackCapacity >= points) return true;
    int32_t room = 0;
    TrackPoint* const block = trackPool_.acquire(points, room);
    if (!block) return false;
    const int held = p.trackLast + 1;
    const int kept = p.track ? std::clamp(held, 0, std::min(p.trackCapacity, room)) : 0;
    std::copy_n(p.track, kept, block);
    // Points a record claims but never had a block for read as empty ones.
    std::fill(block + kept, block + std::clamp(held, kept, int(room)), TrackPoint());
    releaseTrack(p);
    p.track = block;
    p.trackCapacity = room;
    return true;
}

void PlaneTable::releaseTrack(PlaneRecord& p) {
    trackPool_.release(p.track, p.trackCapacity);
    p.track = nullptr;
    p.trackCapacity = 0;
}

void PlaneTable::drop(int slot) {
    PlaneRecord& p = records_[slot];
    p.used = false;
    // The track's memory goes back to the pool for the aircraft that come next.
    releaseTrack(p);
    p.trackLast = -1;

    const long position = indexFind(p.address);
    if (position >= 0 && index_[std::size_t(position)].slot == slot) {
        int next = -1;
        for (int s = 0; duplicateSlots_ > 0 && s <= maxSlot_ && next < 0; ++s)
            if (records_[s].used && records_[s].address == p.address) next = s;
        if (next >= 0) {
            index_[std::size_t(position)].slot = next;
            --duplicateSlots_;
        } else {
            indexErase(std::size_t(position));
        }
    } else if (duplicateSlots_ > 0) {
        --duplicateSlots_;
    }
    freeHint_ = std::min(freeHint_, slot);

    if (slot == maxSlot_)
        while (maxSlot_ > 0 && !records_[maxSlot_].used) --maxSlot_;

    SelectionState& selection = parts_.selection;
    if (selection.pickedSlot == slot) selection.selectionHold = 0;
    if (selection.mapSelected == slot) selection.mapSelected = -1;

    // Last, so a log that cannot be written leaves a complete drop behind.
    logSeen(parts_.airframes, p, '<');
}

void clickDropAircraft(StationOptions& options, int choice) {
    if (choice < 0 || choice >= int(kDropAircraftSeconds.size())) return;
    options.dropSeconds = kDropAircraftSeconds[std::size_t(choice)];
}

int checkedDropAircraft(const StationOptions& options) {
    for (std::size_t i = 0; i < kDropAircraftSeconds.size(); ++i)
        if (kDropAircraftSeconds[i] == options.dropSeconds) return int(i);
    return -1;
}

void clickHideAfter20s(StationOptions& options) {
    options.hideAfter20s = !options.hideAfter20s;
}

}  // namespace aerotrace
