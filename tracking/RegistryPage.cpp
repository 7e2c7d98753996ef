#include "tracking/RegistryPage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "station/HexAddress.h"

namespace aerotrace {
namespace {

constexpr std::size_t kMaxCells = 21;      // header cells, and data cells, taken from a page
constexpr std::size_t kMaxCellText = 256;  // longer than any value the record keeps

bool blankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Leading and trailing blanks and control characters removed.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && blankOrControl(text[begin])) ++begin;
    while (end > begin && blankOrControl(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The cell text read as a hexadecimal number; 0 when it is not one or lies outside the
// 24-bit address space.
uint32_t hexAddress(std::string_view text) {
    uint32_t value = 0;
    return parseHexAddress(text, value) ? value : 0;
}

// Reads the table cells of a page: a cell starts at "<th", or at "<td" once a header cell has
// been met; its text runs up to the closing "</th" (or "</td"), with every other tag left out.
// Cells go to the headers until the first data cell, to the data from then on.
class CellScanner {
  public:
    explicit CellScanner(std::string_view page) : page_(page) {}

    void scan() {
        char window[3] = {0, 0, 0};  // the last three characters read
        while (pos_ < page_.size() && data.size() < kMaxCells) {
            window[0] = window[1];
            window[1] = window[2];
            window[2] = page_[pos_++];
            const std::string_view last(window, 3);
            const bool headerCell = last == "<th";
            const bool dataCell = headerMet_ && last == "<td";
            if (!headerCell && !dataCell) continue;
            headerMet_ = true;
            if (dataCell) dataMet_ = true;
            skipTag();
            std::vector<std::string>& list = dataMet_ ? data : headers;
            const std::string text = trimmed(cellText());
            if (list.size() < kMaxCells) list.push_back(text);
            window[0] = window[1] = window[2] = 0;
        }
    }

    std::vector<std::string> headers, data;

  private:
    // Past the next ">".
    void skipTag() {
        while (pos_ < page_.size() && page_[pos_] != '>') ++pos_;
        if (pos_ < page_.size()) ++pos_;
    }

    std::string cellText() {
        std::string text;
        while (pos_ < page_.size()) {
            const char c = page_[pos_++];
            if (c != '<') {
                // Blanks before the text are dropped at once, so they cannot fill the bound;
                // a line end or TAB inside the text becomes a blank, as the record's line in
                // the list of known aircraft must stay one line of TAB-separated fields.
                if (text.empty() && blankOrControl(c)) continue;
                if (text.size() < kMaxCellText) text += blankOrControl(c) ? ' ' : c;
                continue;
            }
            const std::string_view tag = page_.substr(pos_, 3);
            const bool closesCell = tag == "/th" || (headerMet_ && tag == "/td");
            skipTag();
            if (closesCell) break;
        }
        return text;
    }

    std::string_view page_;
    std::size_t pos_ = 0;
    bool headerMet_ = false;
    bool dataMet_ = false;
};

}  // namespace

AirframeRecord parseRegistryPage(std::string_view page) {
    CellScanner cells(page.substr(0, kMaxRegistryPageBytes));
    cells.scan();
    AirframeRecord record;
    for (std::size_t k = 0; k < cells.headers.size(); ++k) {
        const std::string_view value =
            k < cells.data.size() ? std::string_view(cells.data[k]) : std::string_view{};
        const std::string& header = cells.headers[k];
        if (header == "Registration")
            record.registration = value;
        else if (header == "Type")
            record.type = value;
        else if (header == "Model")
            record.subType = value;
        else if (header == "ICAO24")
            record.address = hexAddress(value);
    }
    record.found = record.address != 0;
    return record;
}

AirframeRecord getaafromhtml(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    std::string page;
    constexpr std::size_t kChunk = 65536;
    auto chunk = std::make_unique<char[]>(kChunk);
    while (page.size() < kMaxRegistryPageBytes) {
        const std::size_t want = std::min(kChunk, kMaxRegistryPageBytes - page.size());
        const std::size_t got = std::fread(chunk.get(), 1, want, file);
        page.append(chunk.get(), got);
        if (got < want) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return {};
    return parseRegistryPage(page);
}

}  // namespace aerotrace
