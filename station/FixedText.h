#pragma once
// A text field of bounded length stored inside its record, so records need no allocation.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace aerotrace {

template <std::size_t N>
class FixedText {
  public:
    FixedText() = default;
    FixedText(std::string_view s) { assign(s); }  // NOLINT: plain text converts freely

    // Stores at most N characters of s. An empty view may carry a null pointer, which
    // memcpy must not be given even for no bytes.
    void assign(std::string_view s) {
        length_ = static_cast<unsigned char>(std::min(s.size(), N));
        if (length_ != 0) std::memcpy(chars_, s.data(), length_);
        chars_[length_] = '\0';
    }
    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void clear() { assign({}); }

    std::string_view view() const { return {chars_, length_}; }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return chars_; }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    static constexpr std::size_t capacity() { return N; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

  private:
    static_assert(N < 256);
    unsigned char length_ = 0;
    char chars_[N + 1] = {};
};

}  // namespace aerotrace
