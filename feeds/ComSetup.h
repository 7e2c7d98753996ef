#pragma once
// The logic of the port dialog `TComSetup` ("Setup Com-Port"): the ports present, the fixed
// list of rates, and taking the choice.
#include <string>
#include <vector>

#include "feeds/SerialPort.h"

namespace aerotrace {

class TComSetup {
  public:
    // The rates offered, fastest first.
    static const std::vector<std::string>& baudRates();

    // Fills both lists and selects the current port and rate (-1 when not in its list).
    // ports: the names of the ports present (listSerialPorts()).
    void updateLists(const std::vector<std::string>& ports, const SerialPortSettings& current);
    // "OK": the selected port and rate become the settings; an unselected list keeps its
    // value.
    void ok(SerialPortSettings& settings) const;

    std::vector<std::string> portComboBox;
    int portIndex = -1;
    std::vector<std::string> baudrateComboBox;
    int baudIndex = -1;
};

}  // namespace aerotrace
