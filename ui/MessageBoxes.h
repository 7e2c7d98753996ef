#pragma once
// The station's message boxes as Qt dialogs, for runs with a window.
#include "station/Outlets.h"

namespace aerotrace {

class WidgetMessageBoxes : public MessageBoxOutlet {
  public:
    void warning(std::string_view text) override;
    void exclamation(std::string_view title, std::string_view text) override;
    bool confirm(std::string_view title, std::string_view text) override;

    // The run is ending (a termination signal): no more boxes; a question counts as
    // answered with Cancel.
    void stopShowing() { stopped_ = true; }

  private:
    bool stopped_ = false;
};

}  // namespace aerotrace
