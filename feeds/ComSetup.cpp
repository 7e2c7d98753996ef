/*
 * Holds the port dialog's lists and selections apart from the settings: updateLists takes the
 * current values in, and ok writes the choice back. An index of -1 means nothing is selected, so a
 * rate outside the list, such as 57600, survives an OK unchanged.
 */
#include "feeds/ComSetup.h"

#include <cstdlib>
#include <string_view>

namespace aerotrace {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

const std::vector<std::string>& TComSetup::baudRates() {
    static const std::vector<std::string> rates = {"3000000", "1000000", "921600",
                                                   "230400",  "115200",  "19200"};
    return rates;
}

void TComSetup::updateLists(const std::vector<std::string>& ports,
                            const SerialPortSettings& current) {
    portComboBox = ports;
    portIndex = -1;
    // Blanks around a listed name are ignored in the comparison; among duplicates the last match
    // is selected.
    for (size_t i = 0; i < portComboBox.size(); ++i)
        if (trimmed(portComboBox[i]) == current.name) portIndex = static_cast<int>(i);
    baudrateComboBox = baudRates();
    baudIndex = -1;
    const std::string rate = std::to_string(current.baudRate);
    for (size_t i = 0; i < baudrateComboBox.size(); ++i)
        if (trimmed(baudrateComboBox[i]) == rate) baudIndex = static_cast<int>(i);
}

void TComSetup::ok(SerialPortSettings& settings) const {
    if (portIndex >= 0 && portIndex < static_cast<int>(portComboBox.size()))
        settings.name = std::string(trimmed(portComboBox[static_cast<size_t>(portIndex)]));
    if (baudIndex >= 0 && baudIndex < static_cast<int>(baudrateComboBox.size())) {
        // Text without a leading number gives 0, which the range check rejects, so the old rate
        // stays.
        const int rate = std::atoi(std::string(trimmed(baudrateComboBox[baudIndex])).c_str());
        if (rate > 0 && rate <= 3'000'000) settings.baudRate = rate;
    }
}

}  // namespace aerotrace
