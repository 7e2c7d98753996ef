#pragma once
// The aircraft database (registration, type, sub-type by address) and the address blocks
// that give the country of an address; also the record files of unknown, seen and selected
// aircraft.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/AirframeRecord.h"

namespace aerotrace {

class Station;

class AircraftDatabase {
public:
    static constexpr int kMaxRecords = 200000;
    static constexpr int kMaxBlocks = 200;

    explicit AircraftDatabase(Station& station);

    // "extra/icao24plus.txt" (additions false) or appends "extra/icao24plus1.txt" (true).
    void LoadJets(bool additions);
    // "extra/state_icao24.txt".
    void Loadicao24();

    AirframeRecord findairframe(uint32_t address) const;
    // Country of the address block, 10 to 14 characters.
    std::string AA2Land(uint32_t address) const;

    void reportufo(uint32_t address);
    void reportseen(uint32_t address, std::string_view registration, std::string_view type,
                    std::string_view subType, char marker, std::string_view ident);
    void reportselect(uint32_t address, std::string_view registration, std::string_view type,
                      std::string_view subType);

    int count() const { return count_; }
    int sortedEnd() const { return sortedEnd_; }
    int blockCount() const { return int(blocks_.size()); }

private:
    struct AddressBlock {
        uint32_t low = 0, high = 0;
        std::string name;
    };

    Station& station_;
    std::vector<AirframeRecord> records_;  // reserved once to kMaxRecords entries
    int count_ = 0;
    int sortedEnd_ = 0;
    std::vector<AddressBlock> blocks_;
};

}  // namespace aerotrace
