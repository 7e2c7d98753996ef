/*
 * Splits a settings line into key and value, converts value texts, and builds the texts for
 * writing. Reading starts with parseSettingLine, whose value then goes to a converter such as
 * integerValue or textValue; writing passes a formatted value to settingLine. Nothing here keeps
 * state between calls, and integerValue and parseSettingLine report bad input by returning false.
 */
#include "persist/InitFileFormat.h"

#include <cstdio>
#include <limits>

namespace aerotrace::initfile {

bool parseSettingLine(std::string_view line, SettingLine& out) {
    if (line.size() <= kShortestIgnored) return false;
    if (line.front() == '#' || line.front() == ' ') return false;

    std::string kept;
    kept.reserve(line.size());
    bool insideQuotes = false;
    int equalSigns = 0;
    std::size_t equalAt = 0;
    // The quotes themselves are kept, since textValue later drops the first and last character:
    // ComPort = "COM 3" gives the key ComPort and the value "COM 3" with its quotes and inner
    // blank.
    for (const char c : line) {
        if (c == '"') insideQuotes = !insideQuotes;
        if (!insideQuotes && (c == ' ' || c == '\t')) continue;
        if (c == '=') {
            ++equalSigns;
            equalAt = kept.size();
        }
        kept.push_back(c);
    }
    if (equalSigns != 1) return false;
    out.key = kept.substr(0, equalAt);
    out.value = kept.substr(equalAt + 1);
    out.stripped = std::move(kept);
    return true;
}

bool integerValue(std::string_view value, int32_t& out) {
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    const bool hex = !value.empty() && value.front() == '$';
    if (hex) value.remove_prefix(1);
    if (value.empty()) return false;

    // Decimal: the magnitude up to 2^31 (the negative limit); hexadecimal: all 32 bits.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (const char c : value) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps the product far below the 64-bit limit, however long the
        // number is. Decimal 2147483648 fails here, but passes with a minus sign.
        if (magnitude > limit) return false;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negating in unsigned arithmetic avoids signed overflow for the magnitude 2147483648, which
    // becomes -2147483648.
    out = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

std::string textValue(std::string_view value) {
    if (value.size() < 2) return {};
    return std::string(value.substr(1, value.size() - 2));
}

std::string settingLine(std::string_view key, std::string_view value) {
    std::string line(key);
    // A key of 30 characters or more gets no padding and is followed directly by "= ".
    if (line.size() < kKeyWidth) line.append(kKeyWidth - line.size(), ' ');
    line.append("= ");
    line.append(value);
    return line;
}

std::string flagText(bool on) {
    return on ? "1" : "0";
}

std::string integerText(int32_t value) {
    return std::to_string(value);
}

std::string hex32Text(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(value));
    return text;
}

std::string hex8Text(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "$%02X", static_cast<unsigned>(value));
    return text;
}

std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace aerotrace::initfile
