#pragma once
// The aircraft database (registration, type, sub-type by address) and the address blocks
// that give the country of an address; also the record files of unknown, seen and selected
// aircraft.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "station/FixedText.h"
#include "tracking/AirframeRecord.h"

namespace aerotrace {

class Clock;
class MessageList;
struct Outlets;
struct StationOptions;

// What the aircraft database reads and writes.
struct AircraftDatabaseParts {
    const Clock& clock;             // the day of the record files, the time of their lines
    const StationOptions& options;  // whether seen and selected aircraft are recorded
    MessageList& memo1;             // "RAW-data and Info": what was loaded
    const Outlets& outlets;         // the message box of a file that is missing
    const std::string& programFolder;
};

class AircraftDatabase {
  public:
    static constexpr int kMaxRecords = 200000;
    static constexpr int kMaxBlocks = 200;

    explicit AircraftDatabase(const AircraftDatabaseParts& parts);

    // "extra/icao24plus.txt" (additions false) or appends "extra/icao24plus1.txt" (true).
    void LoadJets(bool additions);
    // "extra/state_icao24.txt".
    void Loadicao24();

    AirframeRecord findairframe(uint32_t address) const;
    // Country of the address block, 10 to 14 characters.
    std::string AA2Land(uint32_t address) const;
    // The same text without a copy; valid until the blocks are loaded again.
    std::string_view countryText(uint32_t address) const;

    // Each of these throws std::runtime_error when its file cannot be created or written.
    void reportufo(uint32_t address);
    void reportseen(uint32_t address, std::string_view registration, std::string_view type,
                    std::string_view subType, char marker, std::string_view ident);
    void reportselect(uint32_t address, std::string_view registration, std::string_view type,
                      std::string_view subType);

    // How often the file of unknown aircraft has been read in this run.
    int64_t unknownListReads() const { return ufoReads_; }

    int count() const { return count_; }
    int sortedEnd() const { return sortedEnd_; }
    int blockCount() const { return int(blocks_.size()); }

    // The paths of the record files for the current day.
    std::string unknownPath() const;
    std::string seenLogPath() const;
    std::string selectLogPath() const;

  private:
    struct AddressBlock {
        uint32_t low = 0, high = 0;  // inclusive
        FixedText<31> name;
    };
    // The country lookup: the address space cut into spans that each take the name of the
    // first block (in file order) that covers them, so a lookup is one binary search.
    void buildCountrySpans();
    void addCountrySpans(const std::vector<AddressBlock>& blocks);

    std::string dataPath(std::string_view name) const;
    void loadWarning(const std::string& path);

    AircraftDatabaseParts parts_;
    std::vector<AirframeRecord> records_;  // reserved once to kMaxRecords entries
    int count_ = 0;
    int sortedEnd_ = 0;
    std::vector<AddressBlock> blocks_;

    std::vector<uint32_t> spanStart_;     // ascending, spanStart_[0] == 0
    std::vector<int16_t> spanName_;       // index into shownNames_, -1 = "ufo"
    std::vector<uint32_t> spanOfBucket_;  // the span of each bucket's first address
    std::vector<FixedText<14>> shownNames_;

    // What tells whether another program changed a file since it was last looked at.
    struct FileStamp {
        bool exists = false;
        uint64_t size = 0;
        int64_t modifiedNs = 0;
        uint64_t inode = 0;  // a file written anew and renamed into place is another file
        static FileStamp of(const std::string& path);
        bool operator==(const FileStamp&) const = default;
    };

    // The addresses already in the file of unknown aircraft, as it stood when last read or
    // written; read again whenever another program changed it (the aircraft manager edits it).
    std::unordered_set<uint32_t> ufoListed_;
    FileStamp ufoStamp_;
    bool ufoCacheValid_ = false;
    int64_t ufoReads_ = 0;
};

}  // namespace aerotrace
