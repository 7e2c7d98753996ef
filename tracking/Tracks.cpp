#include "tracking/Tracks.h"

#include "station/Station.h"

namespace aerotrace {

Tracks::Tracks(Station& station) : station_(station) {}

}  // namespace aerotrace
