// Arbitrary bytes as the files a user may edit or damage: every line of a settings file
// through the line reader and the value conversions, and the whole input as a position
// record and as a range table.
#include <cstdint>
#include <string_view>

#include "persist/InitFileFormat.h"
#include "persist/PositionFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace aerotrace;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string_view rest = bytes;
    initfile::SettingLine setting;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!initfile::parseSettingLine(line, setting)) continue;
        int32_t number = 0;
        (void)initfile::integerValue(setting.value, number);
        (void)initfile::textValue(setting.value);
    }

    PositionRecord record;
    (void)decodePositionRecord(bytes, record);
    static RangeTable table;
    (void)decodeRangeTable(bytes, table);
    return 0;
}
