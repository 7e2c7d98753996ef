#include "tracking/AircraftDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "station/Clock.h"
#include "station/LineReader.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "tracking/AircraftFiles.h"

namespace aerotrace {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBlockFile = "extra/state_icao24.txt";

constexpr uint32_t kAddressSpaceEnd = 0x1000000;  // one past the highest 24-bit address
constexpr int kBucketBits = 12;                   // addresses per bucket of the span index
constexpr std::string_view kUfo = "ufo       ";   // "ufo" padded to 10

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // any other character counts as digit 0
}

// The first six characters of a line as a hexadecimal address; missing characters count
// as digit 0 like any other non-hex character.
uint32_t leadingAddress(std::string_view line) {
    uint32_t address = 0;
    for (std::size_t i = 0; i < 6; ++i)
        address = address * 16 + (i < line.size() ? hexDigit(line[i]) : 0);
    return address;
}

// The text up to the next TAB (consumed) or the end of the line.
std::string_view takeField(std::string_view& rest) {
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    return field;
}

void appendHex6(std::string& out, uint32_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(address & 0xFFFFFF));
    out += text;
}

// The official names of the block file end in a blank; the long ones get a short form.
struct Shortening {
    std::string_view official, shortName;
};
constexpr Shortening kShortenings[] = {
    {"Democratic People's Republic of Korea ", "DPR Korea"},
    {"Democratic Republic of the Congo ", "Congo"},
    {"United Republic of Tanzania ", "Tanzania"},
    {"Republic of Macedonia ", "Macedonia"},
    {"Netherlands, Kingdom of the ", "Netherlands"},
    {"United Arab Emirates ", "U.A. Emirates"},
    {"United Kingdom ", "UK"},
    {"Republic of Korea ", "Korea"},
    {"Republic of Moldova ", "Moldova"},
    {"United States ", "USA"},
};

std::string_view shortened(std::string_view name) {
    for (const Shortening& s : kShortenings)
        if (name == s.official) return s.shortName;
    return name;
}

// Cut to 14 characters, padded with blanks to at least 10.
FixedText<14> shownName(std::string_view name) {
    char padded[14];
    const std::size_t n = std::min<std::size_t>(name.size(), 14);
    std::memcpy(padded, name.data(), n);
    std::size_t length = n;
    while (length < 10) padded[length++] = ' ';
    return FixedText<14>(std::string_view(padded, length));
}

// The countries used while no block file is loaded.
struct BuiltinBlock {
    uint32_t low, high;
    const char* name;
};
constexpr BuiltinBlock kBuiltinBlocks[] = {
    {0x008000, 0x00FFFF, "South Africa"}, {0x010000, 0x017FFF, "Egypt"},
    {0x020000, 0x027FFF, "Morocco"},      {0x040000, 0x040FFF, "Ethiopia"},
    {0x060000, 0x0603FF, "Mauritius"},    {0x06A000, 0x06A3FF, "Qatar"},
    {0x0A0000, 0x0A7FFF, "Algeria"},      {0x0C2000, 0x0C2FFF, "Panama"},
    {0x100000, 0x1FFFFF, "Russia"},       {0x300000, 0x33FFFF, "Italy"},
    {0x340000, 0x37FFFF, "Spain"},        {0x380000, 0x3BFFFF, "France"},
    {0x3C0000, 0x3FFFFF, "Germany"},      {0x400000, 0x43FFFF, "UK"},
    {0x460000, 0x467FFF, "Finland"},      {0x480000, 0x487FFF, "Netherlands"},
    {0x4B0000, 0x4B7FFF, "Switzerland"},  {0x4D0000, 0x4D03FF, "Luxembourg"},
    {0x601800, 0x601BFF, "Turkmenistan"}, {0x710000, 0x717FFF, "Saudi Arabia"},
    {0x718000, 0x71FFFF, "Korea Rep."},   {0x768000, 0x76FFFF, "Singapore"},
    {0x780000, 0x7BFFFF, "China"},        {0x840000, 0x87FFFF, "Japan"},
    {0x880000, 0x887FFF, "Thailand"},     {0x896000, 0x896FFF, "Emirates"},
    {0x899000, 0x8993FF, "Taiwan"},       {0xA00000, 0xAFFFFF, "USA"},
};

[[noreturn]] void failWrite(const std::string& path) {
    throw std::runtime_error("can not write " + path);
}

void makeFolderOf(const std::string& path) {
    std::error_code ignored;  // a failure shows when the file is opened
    fs::create_directories(fs::path(path).parent_path(), ignored);
}

// Appends one line with CR LF; the file and its folder are created when missing.
void appendLine(const std::string& path, std::string_view line) {
    makeFolderOf(path);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) failWrite(path);
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                         std::fwrite("\r\n", 1, 2, file) == 2;
    if (std::fclose(file) != 0 || !written) failWrite(path);
}

// Whether some line of the file starts with the address; a missing file holds none.
bool fileListsAddress(const std::string& path, uint32_t address) {
    LineReader reader(path);
    std::string_view line;
    while (reader.next(line))
        if (leadingAddress(line) == address) return true;
    return false;
}

}  // namespace

AircraftDatabase::FileStamp AircraftDatabase::FileStamp::of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, uint64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, uint64_t(st.st_ino)};
}

AircraftDatabase::AircraftDatabase(const AircraftDatabaseParts& parts) : parts_(parts) {
    // Reserved, not touched: only the pages the loaded records fill become resident.
    records_.reserve(kMaxRecords);
    blocks_.reserve(kMaxBlocks);
    buildCountrySpans();
}

std::string AircraftDatabase::dataPath(std::string_view name) const {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(name), ec)) return std::string(name);
    return parts_.programFolder + std::string(name);
}

void AircraftDatabase::loadWarning(const std::string& path) {
    parts_.outlets.messageBox->warning("Datei " + path + " nicht auffindbar");
    parts_.memo1.add("###load error: " + path);
}

void AircraftDatabase::LoadJets(bool additions) {
    const std::string path = dataPath(additions ? kKnownAircraftFile : kMainAircraftFile);
    LineReader reader(path);
    if (!reader.isOpen()) {
        if (!additions) loadWarning(path);  // the additions file is optional
        return;
    }
    if (!additions) records_.clear();

    // Line: characters 1-6 the address in hex, character 7 a separator,
    // then registration TAB type TAB sub-type.
    std::string_view line;
    while (records_.size() < std::size_t(kMaxRecords) && reader.next(line)) {
        const uint32_t address = leadingAddress(line);
        if (address == 0) continue;
        std::string_view rest = line.size() > 7 ? line.substr(7) : std::string_view{};
        AirframeRecord& record = records_.emplace_back();
        record.address = address;
        record.registration = takeField(rest);
        record.type = takeField(rest);
        record.subType = takeField(rest);
    }
    count_ = int(records_.size());

    // The main file comes in ascending address order; what follows the first break in the
    // order (normally the additions) is the unsorted tail.
    sortedEnd_ = 0;
    if (count_ > 1) {
        sortedEnd_ = 1;
        while (sortedEnd_ < count_ &&
               records_[sortedEnd_].address >= records_[sortedEnd_ - 1].address)
            ++sortedEnd_;
    }
    parts_.memo1.add(std::to_string(count_) + " Aircrafts loaded");
}

AirframeRecord AircraftDatabase::findairframe(uint32_t address) const {
    AirframeRecord result;
    // The unsorted tail first, in file order: additions override the main file.
    for (int i = sortedEnd_; i < count_; ++i) {
        if (records_[i].address == address) {
            result = records_[i];
            result.found = true;
            return result;
        }
    }
    // Then the sorted part; of equal addresses the later one (an addition that happened to
    // continue the order) wins as well.
    const auto sortedBegin = records_.begin();
    const auto sortedStop = records_.begin() + sortedEnd_;
    const auto after =
        std::upper_bound(sortedBegin, sortedStop, address,
                         [](uint32_t a, const AirframeRecord& r) { return a < r.address; });
    if (after != sortedBegin && (after - 1)->address == address) {
        result = *(after - 1);
        result.found = true;
    }
    return result;
}

void AircraftDatabase::Loadicao24() {
    const std::string path = dataPath(kBlockFile);
    LineReader reader(path);
    if (!reader.isOpen()) {
        loadWarning(path);
        return;
    }
    blocks_.clear();

    // Line: name TAB leading bits as "0"/"1", padded with "-" to 24 characters.
    std::string_view line;
    while (blocks_.size() < std::size_t(kMaxBlocks) && reader.next(line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;  // no bits: not a block
        uint32_t bits = 0;
        int bitCount = 0;
        for (char c : line.substr(tab + 1)) {
            if (c == '-') break;
            if ((c == '0' || c == '1') && bitCount < 24) {
                bits = bits * 2 + uint32_t(c - '0');
                ++bitCount;
            }
        }
        if (bitCount == 0) continue;
        AddressBlock& block = blocks_.emplace_back();
        block.low = bits << (24 - bitCount);
        block.high = block.low + (1u << (24 - bitCount)) - 1;
        // Shortened before the cut to 31 characters, which the longest names exceed.
        block.name = shortened(line.substr(0, tab));
    }
    buildCountrySpans();
    parts_.memo1.add(std::to_string(blocks_.size()) + " AA24-areas loaded");
}

void AircraftDatabase::buildCountrySpans() {
    if (!blocks_.empty()) {
        addCountrySpans(blocks_);
        return;
    }
    std::vector<AddressBlock> builtin;
    for (const BuiltinBlock& b : kBuiltinBlocks) {
        AddressBlock& block = builtin.emplace_back();
        block.low = b.low;
        block.high = b.high;
        block.name = b.name;
    }
    addCountrySpans(builtin);
}

void AircraftDatabase::addCountrySpans(const std::vector<AddressBlock>& blocks) {
    shownNames_.clear();
    for (const AddressBlock& block : blocks)
        shownNames_.push_back(shownName(shortened(block.name.view())));

    std::vector<uint32_t> edges = {0, kAddressSpaceEnd};
    for (const AddressBlock& block : blocks) {
        edges.push_back(block.low);
        edges.push_back(block.high + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    spanStart_.clear();
    spanName_.clear();
    for (uint32_t start : edges) {
        int16_t name = -1;
        if (start < kAddressSpaceEnd) {
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (blocks[i].low <= start && start <= blocks[i].high) {
                    name = int16_t(i);
                    break;
                }
            }
        }
        if (!spanName_.empty() && spanName_.back() == name) continue;
        spanStart_.push_back(start);
        spanName_.push_back(name);
    }

    // The span that holds the first address of every bucket: a lookup starts there and
    // passes the few spans that start inside the bucket.
    spanOfBucket_.assign(kAddressSpaceEnd >> kBucketBits, 0);
    std::size_t span = 0;
    for (std::size_t bucket = 0; bucket < spanOfBucket_.size(); ++bucket) {
        const uint32_t first = uint32_t(bucket << kBucketBits);
        while (span + 1 < spanStart_.size() && spanStart_[span + 1] <= first) ++span;
        spanOfBucket_[bucket] = uint32_t(span);
    }
}

std::string_view AircraftDatabase::countryText(uint32_t address) const {
    std::size_t span;
    if (address < kAddressSpaceEnd && !spanOfBucket_.empty()) {
        span = spanOfBucket_[address >> kBucketBits];
        while (span + 1 < spanStart_.size() && spanStart_[span + 1] <= address) ++span;
    } else {
        const auto after = std::upper_bound(spanStart_.begin(), spanStart_.end(), address);
        span = std::size_t(after - spanStart_.begin()) - 1;
    }
    const int name = spanName_[span];
    return name < 0 ? kUfo : shownNames_[std::size_t(name)].view();
}

std::string AircraftDatabase::AA2Land(uint32_t address) const {
    return std::string(countryText(address));
}

std::string AircraftDatabase::unknownPath() const {
    return parts_.programFolder + kUnknownAircraftFile;
}

std::string AircraftDatabase::seenLogPath() const {
    return parts_.programFolder + "log/airframesseen" + formatStampYYMMDD(parts_.clock.now()) +
           ".txt";
}

std::string AircraftDatabase::selectLogPath() const {
    return parts_.programFolder + "log/airframesselect" + formatStampYYMMDD(parts_.clock.now()) +
           ".txt";
}

void AircraftDatabase::reportufo(uint32_t address) {
    address &= 0xFFFFFF;
    const std::string path = unknownPath();
    FileStamp stamp = FileStamp::of(path);
    if (!stamp.exists) {
        makeFolderOf(path);
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file || std::fclose(file) != 0) failWrite(path);
        stamp = FileStamp::of(path);
    }
    // The list is read once and then kept up to date by this program's own appends; only a
    // change by another program (the aircraft manager) makes it read again.
    if (!ufoCacheValid_ || stamp != ufoStamp_) {
        LineReader reader(path);
        if (!reader.isOpen()) failWrite(path);
        ufoListed_.clear();
        std::string_view line;
        while (reader.next(line)) ufoListed_.insert(leadingAddress(line));
        ufoStamp_ = stamp;
        ufoCacheValid_ = true;
        ++ufoReads_;
    }
    if (ufoListed_.contains(address)) return;

    // Line: address ":" country ":::" (registration, type and sub-type still to be found).
    std::string line;
    appendHex6(line, address);
    line += ':';
    line += countryText(address);
    line += ":::";
    ufoCacheValid_ = false;
    appendLine(path, line);
    ufoListed_.insert(address);
    // The file is what was read plus this line unless another program wrote to it
    // meanwhile; then it is read again at the next call.
    const FileStamp written = FileStamp::of(path);
    ufoCacheValid_ = written.exists && written.size == stamp.size + line.size() + 2;
    ufoStamp_ = written;
}

void AircraftDatabase::reportseen(uint32_t address, std::string_view registration,
                                  std::string_view type, std::string_view subType, char marker,
                                  std::string_view ident) {
    if (!parts_.options.logDetected) return;
    // Line: address TAB registration TAB type TAB sub-type TAB marker " hh:nn:ss" TAB ident.
    std::string line;
    appendHex6(line, address);
    for (std::string_view field : {registration, type, subType}) {
        line += '\t';
        line += field;
    }
    line += '\t';
    line += marker;
    line += ' ';
    line += formatTime(parts_.clock.now());
    line += '\t';
    line += ident;
    appendLine(seenLogPath(), line);
}

void AircraftDatabase::reportselect(uint32_t address, std::string_view registration,
                                    std::string_view type, std::string_view subType) {
    if (!parts_.options.logSelected) return;
    const std::string path = selectLogPath();
    if (fileListsAddress(path, address & 0xFFFFFF)) return;  // once per aircraft and day
    // Line: address TAB registration TAB type TAB sub-type TAB "hh:nn:ss".
    std::string line;
    appendHex6(line, address);
    for (std::string_view field : {registration, type, subType}) {
        line += '\t';
        line += field;
    }
    line += '\t';
    line += formatTime(parts_.clock.now());
    appendLine(path, line);
}

}  // namespace aerotrace
