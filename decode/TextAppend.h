#pragma once
// Appending numbers to the reused texts of the decoder without temporary strings.
#include <charconv>
#include <cstdint>
#include <string>

namespace aerotrace {

// value as exactly `digits` upper-case hexadecimal digits (leading zeros kept).
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

inline void AppendHex(std::string& out, uint32_t value, int digits) {
    const std::size_t at = out.size();
    out.resize(at + std::size_t(digits));
    char* p = out.data() + at + digits;
    for (int i = 0; i < digits; ++i, value >>= 4) *--p = kHexDigits[value & 0xF];
}

// value in upper-case hexadecimal with at least minDigits digits.
inline void AppendHexMin(std::string& out, uint32_t value, int minDigits) {
    int digits = 1;
    while (digits < 8 && (value >> (digits * 4)) != 0) ++digits;
    AppendHex(out, value, digits < minDigits ? minDigits : digits);
}

// The bytes as two upper-case hexadecimal digits each.
inline void AppendHexBytes(std::string& out, const uint8_t* bytes, int count) {
    const std::size_t at = out.size();
    out.resize(at + std::size_t(count) * 2);
    char* p = out.data() + at;
    for (int i = 0; i < count; ++i) {
        *p++ = kHexDigits[bytes[i] >> 4];
        *p++ = kHexDigits[bytes[i] & 0xF];
    }
}

inline void AppendDecimal(std::string& out, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, std::size_t(result.ptr - buffer));  // the counted form copies at once
}

}  // namespace aerotrace
