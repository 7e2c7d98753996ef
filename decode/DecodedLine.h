#pragma once
// The decoded line of one frame: the text the decoded-data list and the main log show. A
// station that shows the list nowhere and logs nothing has no use for it, and building it
// costs as much as some of the decoding, so the text can be switched off: every append is
// then dropped and the line stays empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "decode/TextAppend.h"

namespace aerotrace {

class DecodedLine {
  public:
    DecodedLine() { text_.reserve(256); }

    // Whether the text is built; on unless switched off.
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted) { wanted_ = wanted; }

    DecodedLine& operator=(std::string_view text) {
        if (wanted_) text_.assign(text);
        return *this;
    }
    DecodedLine& operator+=(std::string_view text) {
        if (wanted_) text_.append(text);
        return *this;
    }
    DecodedLine& operator+=(char c) {
        if (wanted_) text_.push_back(c);
        return *this;
    }
    void append(const char* text, std::size_t count) {
        if (wanted_) text_.append(text, count);
    }
    void clear() { text_.clear(); }

    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }
    // For the text writers that take a string; only call them while the text is wanted.
    std::string& textToWrite() { return text_; }
    operator std::string_view() const { return text_; }  // NOLINT: reads as its text
    bool operator==(std::string_view other) const { return text_ == other; }

  private:
    std::string text_;
    bool wanted_ = true;
};

inline void AppendDecimal(DecodedLine& line, int64_t value) {
    if (line.wanted()) AppendDecimal(line.textToWrite(), value);
}
inline void AppendHexMin(DecodedLine& line, uint32_t value, int minDigits) {
    if (line.wanted()) AppendHexMin(line.textToWrite(), value, minDigits);
}
inline void AppendHexBytes(DecodedLine& line, const uint8_t* bytes, int count) {
    if (line.wanted()) AppendHexBytes(line.textToWrite(), bytes, count);
}

}  // namespace aerotrace
