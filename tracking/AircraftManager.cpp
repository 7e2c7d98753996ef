#include "tracking/AircraftManager.h"

#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "persist/AtomicFile.h"
#include "persist/DownloadFile.h"
#include "persist/ZipExpand.h"
#include "station/HexAddress.h"
#include "station/LineReader.h"
#include "station/Outlets.h"
#include "station/WebAddresses.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/AircraftFiles.h"
#include "tracking/RegistryPage.h"

namespace aerotrace {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = "icao24plus.zip";
// Lines of the list files are short; a longer bound than the loaders' keeps any sound line
// whole when a list is rewritten. A list with a longer line is not rewritten at all, as the
// rest of that line would be lost.
constexpr std::size_t kMaxListLine = 65536;
// The known list is read whole before a line is added; no list the database can hold
// comes near this.
constexpr std::size_t kMaxKnownListBytes = 64u << 20;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool readWholeFile(const std::string& path, std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    content.clear();
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, got);
        if (content.size() > kMaxKnownListBytes) break;
    }
    const bool ok = !std::ferror(file) && content.size() <= kMaxKnownListBytes;
    std::fclose(file);
    return ok;
}

// The first six characters (or fewer on a short line) as a hexadecimal number; 0 when they
// are not one.
uint32_t leadingHexAddress(std::string_view line) {
    uint32_t address = 0;
    return parseHexAddress(line.substr(0, 6), address) ? address : 0;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// "AIRFRAMES*.htm*", with the case of the letters free as file names of saved pages come.
bool savedPageName(std::string_view name) {
    constexpr std::string_view prefix = "AIRFRAMES";
    if (name.size() < prefix.size() || !equalsIgnoringCase(name.substr(0, prefix.size()), prefix))
        return false;
    for (std::size_t at = prefix.size(); at + 4 <= name.size(); ++at)
        if (equalsIgnoringCase(name.substr(at, 4), ".htm")) return true;
    return false;
}

std::string hex6(uint32_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(address & 0xFFFFFF));
    return text;
}

}  // namespace

AircraftManager::AircraftManager(const AircraftManagerParts& parts) : parts_(parts) {
    ufo_.caption = "my list of unknown aircraft";
    extra_.caption = "my list of known aircraft";
}

std::string AircraftManager::unknownPath() const {
    return parts_.programFolder + kUnknownAircraftFile;
}

std::string AircraftManager::knownPath() const {
    return parts_.programFolder + kKnownAircraftFile;
}

void AircraftManager::FormCreate() {
    Loadufofile();
    LoadExtrafile();
}

void AircraftManager::Loadufofile() {
    loadList(unknownPath(), ufo_, "unknown");
}

void AircraftManager::LoadExtrafile() {
    loadList(knownPath(), extra_, "known");
}

void AircraftManager::loadList(const std::string& path, ShownList& list, const char* kind) {
    ++listsLoaded_;
    list.lines.clear();
    const std::string plainCaption = std::string("my list of ") + kind + " aircraft";
    if (!fileExists(path)) {
        list.lines.emplace_back("##  no File ##");
        // No count of a list that is gone.
        list.caption = plainCaption;
        return;
    }
    LineReader reader(path, kMaxListLine);
    std::string_view line;
    while (reader.isOpen() && reader.next(line)) list.lines.emplace_back(line);
    if (!reader.isOpen() || reader.failed()) {
        list.lines.emplace_back("## File corrupt ##");
        list.caption = plainCaption;
        return;
    }
    list.caption = "my list of " + std::to_string(list.lines.size()) + " " + kind + " aircraft";
}

template <class Keep>
bool AircraftManager::rewriteList(const std::string& path, Keep keep, const char* openError,
                                  bool silent, int& removed) {
    removed = 0;
    LineReader reader(path, kMaxListLine);
    std::string kept;
    std::string_view line;
    while (reader.isOpen() && reader.next(line)) {
        if (!keep(line)) {
            ++removed;
            continue;
        }
        kept += line;
        kept += "\r\n";
    }
    if (!reader.isOpen() || reader.failed() || reader.cutLines() > 0) {
        if (!silent) infoMemo.add(openError);
        return false;
    }
    // A list that loses no line stays untouched.
    if (removed > 0 && !replaceFileAtomically(path, kept)) {
        if (!silent) infoMemo.add("can not create temp-file");
        return false;
    }
    return true;
}

void AircraftManager::eraseAllUfos() {
    // Line: address ":" country ":::"; the country of an address outside every block is "ufo".
    int removed = 0;
    const auto keep = [](std::string_view line) {
        return !(line.size() >= 10 && line.substr(7, 3) == "ufo");
    };
    if (!rewriteList(unknownPath(), keep, "can not open file of unknown aircraft", false, removed))
        return;
    infoMemo.add(std::to_string(removed) + " ufos removed");
    Loadufofile();
}

void AircraftManager::eraseufo(std::string_view address) {
    const std::string_view wanted = address.substr(0, 6);
    int removed = 0;
    const auto keep = [wanted](std::string_view line) { return line.substr(0, 6) != wanted; };
    if (!rewriteList(unknownPath(), keep, "", true, removed)) return;
    infoMemo.add(std::to_string(removed) + " entry removed from list of unknown aircraft");
    Loadufofile();
}

void AircraftManager::CleanExtrafile() {
    std::unordered_set<uint32_t> met;
    int removed = 0;
    const auto keep = [&met](std::string_view line) {
        const uint32_t address = leadingHexAddress(line);
        if (met.contains(address)) return false;
        if (met.size() < kMaxCheckedAddresses) met.insert(address);
        return true;
    };
    if (!rewriteList(knownPath(), keep, "can not open file of known aircraft", false, removed))
        return;
    infoMemo.add(std::to_string(removed) + " entry(s) removed from list of known aircraft");
    LoadExtrafile();
}

void AircraftManager::eraseAllUnknown() {
    if (!parts_.outlets.messageBox->confirm(
            "Warning", "Do you really want to erase the list of unknown aircraft?"))
        return;
    if (std::remove(unknownPath().c_str()) != 0)
        infoMemo.add("can not erase file of unknown aircraft");
    Loadufofile();
}

AircraftManager::SavedPage AircraftManager::readhtml() const {
    int looked = 0;
    // Stepped with an error code: a folder that fails while it is listed ends the search
    // instead of throwing out of the timer.
    std::error_code ec;
    for (fs::directory_iterator it(parts_.htmlFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (!savedPageName(entry.path().filename().string())) continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string path = entry.path().string();
        const AirframeRecord record = getaafromhtml(path);
        // A page that names no usable address stays where it is; the next one is tried.
        if (record.found) return {record, path};
        if (++looked >= kMaxPagesPerSearch) break;
    }
    return {};
}

bool AircraftManager::appendKnown(const std::string& line) {
    const std::string path = knownPath();
    const bool existed = fileExists(path);
    std::string content;
    if (existed && !readWholeFile(path, content)) {
        infoMemo.add("can not open file of known aircraft");
        return false;
    }
    // A last line without its line end keeps its own line.
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    content += line;
    content += "\r\n";
    std::error_code ignored;  // a folder that cannot be made shows when the list is written
    fs::create_directories(fs::path(path).parent_path(), ignored);
    if (!replaceFileAtomically(path, content)) {
        infoMemo.add(existed ? "can not open file of known aircraft"
                             : "can not create file of known aircraft");
        return false;
    }
    return true;
}

void AircraftManager::HtmlToExtra(bool quiet) {
    const SavedPage page = readhtml();
    if (!page.record.found) {
        if (!quiet) infoMemo.add("no usabele HTML-file");
        return;
    }
    // Line: address, TAB, registration, TAB, type, TAB, sub-type (the database's format).
    const AirframeRecord& r = page.record;
    const std::string address = hex6(r.address);
    std::string line = address;
    for (std::string_view field : {r.registration.view(), r.type.view(), r.subType.view()}) {
        line += '\t';
        line += field;
    }
    // The page goes only once its aircraft is in the list.
    if (!appendKnown(line)) return;
    std::error_code ignored;
    fs::remove(page.path, ignored);
    LoadExtrafile();
    eraseufo(address);
}

void AircraftManager::htmlFilePicked(const std::string& pickedFile) {
    std::string folder = fs::path(pickedFile).parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    parts_.htmlFolder = folder;
    infoMemo.add("Path: " + folder);
}

void AircraftManager::Downloadicao24plus() {
    const std::string address =
        webAddress(parts_.web.download, std::string("/img/files/") + kArchive);
    const std::string extra = parts_.programFolder + "extra/";
    const std::string archive = extra + kArchive;
    // An archive left by an earlier attempt is expanded as it is. A failed download names
    // itself in the error log.
    if (!fileExists(archive)) parts_.downloads.DownloadFile(address, archive);
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) {
        infoMemo.add("## download failed");
        return;
    }
    // The user's own lists stay as they are, whatever the archive holds.
    const ZipExpansion expanded = expandZip(archive, extra, {},
                                            {fs::path(kKnownAircraftFile).filename().string(),
                                             fs::path(kUnknownAircraftFile).filename().string()});
    infoMemo.add(std::to_string(expanded.files) + " file downloaded");
    if (expanded.unreadable)
        infoMemo.add(std::string("## ") + kArchive + " is no zip archive");
    else if (expanded.refused > 0)
        infoMemo.add(std::string("## ") + kArchive + ": " + std::to_string(expanded.refused) +
                     " entries left out");
    fs::remove(archive, ec);

    // The database's first line tells its edition, after six characters where an address
    // would stand.
    LineReader reader(parts_.programFolder + kMainAircraftFile);
    std::string_view first;
    if (reader.isOpen() && reader.next(first) && first.size() > 6)
        infoMemo.add(std::string(6, ' ') + std::string(first.substr(6)));

    parts_.airframes.LoadJets(false);
    parts_.airframes.LoadJets(true);
}

}  // namespace aerotrace
