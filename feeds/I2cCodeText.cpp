/*
 * Converts the tuner code between its counted byte form and hexadecimal text.
 */
#include "feeds/I2cCodeText.h"

namespace aerotrace {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string i2cCodeText(const I2cCode& code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // The count byte could hold up to 255, so it is limited before it serves as an index into the
    // 17 bytes.
    const int n = code.count() > I2cCode::kMaxBytes ? I2cCode::kMaxBytes : code.count();
    for (int i = 1; i <= n; ++i) {
        const uint8_t b = code.bytes[static_cast<size_t>(i)];
        text.push_back('-');
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    return text;
}

bool parseI2cCode(std::string_view text, I2cCode& code) {
    I2cCode parsed;
    int count = 0;
    size_t i = 0;
    // Reading stops after 15 numbers, and further text is ignored. Text without a hex digit gives
    // count 0 and true.
    while (i < text.size() && count < I2cCode::kMaxBytes) {
        if (hexValue(text[i]) < 0) {
            ++i;
            continue;
        }
        int value = 0;
        bool fits = true;
        for (; i < text.size() && hexValue(text[i]) >= 0; ++i) {
            value = value * 16 + hexValue(text[i]);
            if (value > 0xFF) fits = false, value = 0x100;  // stays above a byte, no overflow
        }
        // "C2 308" fails here, since 0x308 exceeds 0xFF.
        if (!fits) return false;
        parsed.bytes[static_cast<size_t>(++count)] = static_cast<uint8_t>(value);
    }
    parsed.bytes[0] = static_cast<uint8_t>(count);
    // Assigned only after the whole parse, so a failure leaves the caller's code untouched.
    code = parsed;
    return true;
}

}  // namespace aerotrace
