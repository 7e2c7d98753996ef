#pragma once
// The station's message boxes as Qt dialogs, for runs with a window.
#include "station/Outlets.h"

namespace aerotrace {

class WidgetMessageBoxes : public MessageBoxOutlet {
  public:
    void warning(std::string_view text) override;
    bool confirm(std::string_view title, std::string_view text) override;
};

}  // namespace aerotrace
