#pragma once
// An aircraft's 24-bit address written as hexadecimal digits, as the user types it and as the
// list files and saved registry pages hold it.
#include <cstdint>
#include <string_view>

namespace aerotrace {

// Digits of either case only, at most 0xFFFFFF; false for an empty text, any other character
// or a larger number, and `address` is then left as it was.
inline bool parseHexAddress(std::string_view text, uint32_t& address) {
    if (text.empty()) return false;
    uint32_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + uint32_t(digit);
        if (value > 0xFFFFFF) return false;  // no 24-bit address
    }
    address = value;
    return true;
}

}  // namespace aerotrace
