#pragma once
// A message box outlet that keeps what it was asked to show, for tests that check what a
// user would have been told. A question is kept as "title|text" and gets `answer`.
#include <string>
#include <string_view>
#include <vector>

#include "station/Outlets.h"

namespace aerotrace::testsupport {

class RecordingMessageBox : public MessageBoxOutlet {
  public:
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    bool confirm(std::string_view title, std::string_view text) override {
        questions.emplace_back(std::string(title) + "|" + std::string(text));
        return answer;
    }
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    bool answer = false;
};

}  // namespace aerotrace::testsupport
