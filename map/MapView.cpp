#include "map/MapView.h"

#include "station/Station.h"

namespace aerotrace {

MapView::MapView(Station& station) : station_(station) {}

void MapView::NewReceiverPosition(double latitude, double longitude) {
    ReceiverPosition.latitude = latitude;
    ReceiverPosition.longitude = longitude;
}

}  // namespace aerotrace
