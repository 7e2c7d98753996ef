#pragma once
// A message box outlet that keeps the warnings it was asked to show, for tests that check
// what a user would have been told.
#include <string>
#include <string_view>
#include <vector>

#include "station/Outlets.h"

namespace aerotrace::testsupport {

class RecordingMessageBox : public MessageBoxOutlet {
  public:
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    std::vector<std::string> warnings;
};

}  // namespace aerotrace::testsupport
