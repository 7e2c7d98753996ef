#pragma once
// The coordinate pair text of the runway, ILS and ATS route files.
#include <string_view>

#include "station/MapPoint.h"

namespace aerotrace {

// A signed latitude immediately followed by a signed longitude, decimal degrees, e.g.
// "+50.1234-001.5" (a "+-" before the longitude counts as "-"). The result is visible with
// its sine and cosine set; a text that does not convert, or a position off the globe, gives
// the point 0/0, not visible.
MapPoint rwkoord(std::string_view text);

}  // namespace aerotrace
