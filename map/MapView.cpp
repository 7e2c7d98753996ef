#include "map/MapView.h"

#include "station/Station.h"

namespace aerotrace {

MapView::MapView(Station& station) : station_(station) {}

}  // namespace aerotrace
