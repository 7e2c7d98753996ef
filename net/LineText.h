#pragma once
// A server line built in place. Its fields are bounded, so a line never needs more room
// than this and building one allocates nothing; what would not fit is cut off.
#include <charconv>
#include <cstring>
#include <string_view>

namespace aerotrace {

class LineText {
  public:
    static constexpr std::size_t kRoom = 1024;

    void clear() { size_ = 0; }
    LineText& operator+=(char c) {
        if (size_ < kRoom) text_[size_++] = c;
        return *this;
    }
    LineText& operator+=(std::string_view text) {
        // The length is known where a literal is appended: the copy then needs no call.
        if (text.size() <= kRoom - size_) {
            std::memcpy(text_ + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            std::memcpy(text_ + size_, text.data(), kRoom - size_);
            size_ = kRoom;
        }
        return *this;
    }
    void appendInt(long long v) {
        const auto r = std::to_chars(text_ + size_, text_ + kRoom, v);
        if (r.ec == std::errc()) size_ = std::size_t(r.ptr - text_);
    }
    std::string_view view() const { return {text_, size_}; }

  private:
    char text_[kRoom];
    std::size_t size_ = 0;
};

}  // namespace aerotrace
