#pragma once
// The aircraft table: one fixed array of slots, allocated once for the whole run.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tracking/PlaneRecord.h"
#include "tracking/TrackPool.h"

namespace aerotrace {

class AircraftDatabase;
class Clock;
class DecodedDataServerOutlet;
struct Outlets;
struct SelectionState;
struct StationOptions;

// What the aircraft table reads and writes besides its slots.
struct PlaneTableParts {
    const Clock& clock;             // first and last seen
    const StationOptions& options;  // when a silent aircraft is dropped
    SelectionState& selection;      // a dropped slot is no longer picked
    const Outlets& outlets;         // the watch list hears of every new aircraft
    AircraftDatabase& airframes;    // a new aircraft's airframe; the records of seen aircraft
};

class PlaneTable {
  public:
    // capacity is fixed by the build: 256 in the small program, 16,384 in the big one.
    PlaneTable(const PlaneTableParts& parts, int capacity);
    ~PlaneTable();
    PlaneTable(const PlaneTable&) = delete;
    PlaneTable& operator=(const PlaneTable&) = delete;

    int capacity() const { return capacity_; }
    int maxSlot() const { return maxSlot_; }
    bool validSlot(int slot) const { return slot >= 0 && slot <= maxSlot_; }

    PlaneRecord& operator[](int slot) { return records_[slot]; }
    const PlaneRecord& operator[](int slot) const { return records_[slot]; }

    // The lowest used slot of the address (refreshing its lastSeen), or capacity() when
    // absent. One lookup in the address index: it runs for every frame.
    int FindPlane(uint32_t address);
    // Takes and initialises the lowest free slot; capacity() when the table is full. Looks
    // the address up in the aircraft database and tells the watch list, the decoded-data
    // server and the log of seen aircraft. A record or log file that cannot be written
    // throws std::runtime_error after the slot is complete and every outlet was told.
    int NewPlane(uint32_t address);
    // The ageing step of the table refresh for one used slot: seconds of silence; marks the
    // slot stale (CPR values cleared) after 10 s, drops it after dropSeconds. A failing log
    // of seen aircraft throws std::runtime_error after the drop is complete.
    int AgeAircraft(int slot);

    // Decoding waits on memory more than on work: after the pause between two cycles the
    // entries a frame needs (its index entry, record and track point) and the system's page
    // entries for them are no longer cached. Loading them for a whole batch of frames before
    // any is decoded, one table after the other, has the processor fetch many at once
    // instead of one frame's at a time. `addresses` are the batch's frames, `positioned` those
    // of its frames that carry a position: only they write a track point. Changes nothing; an
    // address that is not in the table, or not at its first place in the index, is skipped.
    void warm(std::span<const uint32_t> addresses, std::span<const uint32_t> positioned) const;

    // Makes the slot's track block hold at least `points` points (at most kTrackPoints),
    // moving its points to a larger block from the track pool if need be. False when the
    // pool has no block to give, which more than capacity() tracks at once would need.
    bool reserveTrack(int slot, int points);
    // Track blocks handed out to slots.
    int trackBlocksInUse() const { return trackPool_.blocksInUse(); }

    // Where a new aircraft's "AIR" line goes: the station's decoded-data server, or a stand-in.
    DecodedDataServerOutlet* decodedServer = nullptr;

    // Every slot free, distance unknown, maxSlot 1.
    void reset();
    // Rebuilds the address index from the slots; only needed after writing used or address
    // of a slot directly instead of through NewPlane and AgeAircraft.
    void reindex();

    // The colour of a slot's track and label, 0x00BBGGRR.
    static uint32_t slotColour(int slot);
    // A type designator that gets the heavy symbol (symbolClass 0).
    static bool isHeavyType(std::string_view type);

  private:
    // Address index: open addressing with linear probing, twice the capacity so probe
    // chains stay short. Holds one entry per address in use: its lowest used slot.
    struct IndexEntry {
        uint32_t address;
        int32_t slot;  // -1 = empty
    };
    std::size_t home(uint32_t address) const { return (address * 0x9E3779B1u) >> indexShift_; }
    // The slot of the address if its entry sits at its home position, else -1.
    int firstProbeSlot(uint32_t address) const {
        const IndexEntry& e = index_[home(address)];
        return e.slot >= 0 && e.address == address ? e.slot : -1;
    }
    // The position of the address's entry, or -1.
    long indexFind(uint32_t address) const;
    void indexInsert(uint32_t address, int slot);
    void indexErase(std::size_t position);

    void initialise(int slot, uint32_t address);
    void drop(int slot);
    void releaseTrack(PlaneRecord& p);

    PlaneTableParts parts_;
    int capacity_;
    int maxSlot_ = 1;
    int freeHint_ = 0;        // every slot below it is used
    int duplicateSlots_ = 0;  // used slots whose address a lower used slot also holds
    static constexpr std::size_t kCacheLine = 64;
    void* recordBlock_ = nullptr;  // as allocated; records_ lies within it
    PlaneRecord* records_ = nullptr;
    TrackPool trackPool_;
    std::vector<IndexEntry> index_;
    std::size_t indexMask_ = 0;
    int indexShift_ = 0;
};

// The choices of "drop Aircraft", in menu order: the seconds from the last received data
// until the aircraft's data is erased.
inline constexpr std::array<int, 6> kDropAircraftSeconds = {20, 60, 300, 1800, 3600, 36000};

// The click on item `choice` (0..5) of "drop Aircraft": checks it, so sets dropSeconds.
// Other numbers change nothing.
void clickDropAircraft(StationOptions& options, int choice);
// The checked item of "drop Aircraft": the one whose seconds are dropSeconds, or -1.
int checkedDropAircraft(const StationOptions& options);
// The click on "hide it after 20 sec": toggles its check.
void clickHideAfter20s(StationOptions& options);

}  // namespace aerotrace
