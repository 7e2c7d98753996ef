#include "persist/InitFile.h"

#include <unordered_map>

#include "persist/AtomicFile.h"
#include "persist/InitKeys.h"
#include "station/LineReader.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// Far longer than any setting line the program writes (its longest are paths).
constexpr std::size_t kMaxLine = 65536;

const InitKey* findKey(std::string_view name) {
    static const std::unordered_map<std::string_view, const InitKey*> byName = [] {
        std::unordered_map<std::string_view, const InitKey*> map;
        for (const InitKey& key : initKeys()) map.emplace(key.name, &key);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace

InitFile::InitFile(Station& station) : station_(station) {}

std::string InitFile::path() const {
    return station_.programFolder + initfile::kFileName;
}

void InitFile::LoadInit() {
    // Line by line in bounded memory: a damaged file cannot take memory in step with its size.
    LineReader in(path(), kMaxLine);
    if (!in.isOpen()) {
        station_.memo1.add(initfile::kNoFile);
        return;
    }
    // The decoded list shows by default, but a file without its line had it hidden.
    station_.options.decodedListVisible = false;
    std::string_view line;
    while (in.next(line)) applyText(line);
}

void InitFile::applyText(std::string_view text) {
    initfile::SettingLine setting;
    while (!text.empty()) {
        // Lines end with CR LF or LF; the last one may have no end.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (!initfile::parseSettingLine(line, setting)) continue;
        if (pinned_.contains(setting.key)) continue;
        if (const InitKey* key = findKey(setting.key)) key->read(station_, setting);
    }
}

std::string InitFile::text() {
    std::string out;
    out.reserve(16384);
    const auto addLine = [&out](std::string_view line) {
        out.append(line);
        out.append("\r\n");
    };
    addLine(std::string(initfile::kHeader) + formatShortDate(station_.clock.now()));
    addLine(initfile::kSecondLine);
    for (const InitKey& key : initKeys()) {
        const std::string line = key.write(station_);
        if (!line.empty()) addLine(line);
    }
    addLine(initfile::kLastLine);
    return out;
}

bool InitFile::SaveInit() {
    return replaceFileAtomically(path(), text());
}

}  // namespace aerotrace
