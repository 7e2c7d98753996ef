#pragma once
// Reading one aircraft's page saved from the aircraft registry web site: the page's table
// names its columns in header cells ("Registration", "Type", "Model", "ICAO24") and gives the
// values in the data cells that follow, in the same order.
#include <cstddef>
#include <string>
#include <string_view>

#include "tracking/AirframeRecord.h"

namespace aerotrace {

// A saved page is read at most this far; registry pages are far smaller, and what lies
// beyond is not looked at.
inline constexpr std::size_t kMaxRegistryPageBytes = 8u << 20;

// The record of a page's text; found is set when the page names a usable address (a
// hexadecimal 24-bit address other than 0).
AirframeRecord parseRegistryPage(std::string_view page);

// The record of a saved page; found false when the file cannot be read or is not usable.
AirframeRecord getaafromhtml(const std::string& path);

}  // namespace aerotrace
