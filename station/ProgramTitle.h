#pragma once

namespace aerotrace {

// The program name and version; each program appends its variant suffix.
inline constexpr const char* kProgramTitle = "AEROTRACE 2.6";

}  // namespace aerotrace
