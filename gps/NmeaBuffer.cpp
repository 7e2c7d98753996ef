#include "gps/NmeaBuffer.h"

#include <cctype>

namespace aerotrace {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

bool NmeaBuffer::checksumRight(std::string_view s) {
    if (!hasChecksum(s)) return true;
    // The exclusive-or of everything between "$" and "*", as two hexadecimal digits.
    unsigned char sum = 0;
    for (std::size_t i = 1; i + 3 < s.size(); ++i) sum ^= static_cast<unsigned char>(s[i]);
    const auto upper = [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    return upper(s[s.size() - 2]) == kHex[sum >> 4] && upper(s[s.size() - 1]) == kHex[sum & 0x0F];
}

bool NmeaBuffer::takeSentence(std::string& sentence) {
    std::size_t consumed = 0;
    bool found = false;
    while (rx_.size() - consumed >= 9) {
        const std::size_t dollar = rx_.find('$', consumed);
        if (dollar == std::string::npos) break;
        const std::size_t end = rx_.find_first_of("\r\n", dollar);
        if (end == std::string::npos) break;
        const std::string_view candidate(rx_.data() + dollar, end - dollar);
        consumed = end + 1;
        if (candidate.size() < 7 || !checksumRight(candidate)) continue;
        sentence.assign(candidate);
        found = true;
        break;
    }
    rx_.erase(0, consumed);
    if (!found) trim();
    return found;
}

void NmeaBuffer::trim() {
    // Bytes before the first "$" never belong to a sentence; with no "$" at all nothing does.
    const std::size_t dollar = rx_.find('$');
    if (dollar == std::string::npos) {
        rx_.clear();
        return;
    }
    rx_.erase(0, dollar);
    // No line end follows any "$" here: only one near the end can still start a sentence.
    if (rx_.size() > kMaxPendingChars) {
        const std::size_t keep = rx_.find('$', rx_.size() - kMaxPendingChars);
        if (keep == std::string::npos)
            rx_.clear();
        else
            rx_.erase(0, keep);
    }
}

}  // namespace aerotrace
