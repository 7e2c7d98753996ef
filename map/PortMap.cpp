#include "map/PortMap.h"

namespace aerotrace {

TPortMap::TPortMap() = default;

void TPortMap::Clear() {}

uint8_t TPortMap::Lookup(double, double) { return 255; }

}  // namespace aerotrace
