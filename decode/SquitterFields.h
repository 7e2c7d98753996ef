#pragma once
// The extended-squitter working fields of the frame being decoded.
#include <cstdint>

namespace aerotrace {

struct SquitterFields {
    int tc = 0, st = 0;  // type code, subtype
};

}  // namespace aerotrace
