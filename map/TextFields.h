#pragma once
// Number reading for the map's text files: decimal numbers with "." whatever the locale,
// blanks and tabs before a number skipped, as a line-oriented reader of reals takes them.
#include <charconv>
#include <cmath>
#include <string_view>

namespace aerotrace {

inline void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// Reads a real (an optional sign, digits, fraction, exponent) from the front of text and
// moves past it; false, with text unchanged, when none is there or it is not finite.
inline bool readReal(std::string_view& text, double& value) {
    std::string_view rest = text;
    skipBlanks(rest);
    bool plus = false;
    if (!rest.empty() && rest.front() == '+') {
        plus = true;
        rest.remove_prefix(1);
    }
    if (plus && !rest.empty() && rest.front() == '-') return false;
    double v = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (error != std::errc() || !std::isfinite(v)) return false;
    rest.remove_prefix(std::size_t(end - rest.data()));
    value = v;
    text = rest;
    return true;
}

// Reads a whole-number field: blanks around it allowed, nothing else.
inline bool readIntField(std::string_view text, int& value) {
    skipBlanks(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Reads an integer from the front of text and moves past it.
inline bool readInt(std::string_view& text, long& value) {
    std::string_view rest = text;
    skipBlanks(rest);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc()) return false;
    rest.remove_prefix(std::size_t(end - rest.data()));
    text = rest;
    return true;
}

// The whole text as a real, blanks around it allowed.
inline bool realField(std::string_view text, double& value) {
    if (!readReal(text, value)) return false;
    skipBlanks(text);
    return text.empty();
}

}  // namespace aerotrace
