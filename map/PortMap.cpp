#include "map/PortMap.h"

namespace aerotrace {

TPortMap::TPortMap() = default;

}  // namespace aerotrace
