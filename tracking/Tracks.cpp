#include "tracking/Tracks.h"

#include "station/Station.h"

namespace aerotrace {

Tracks::Tracks(Station& station) : station_(station) {}

void Tracks::AppendTrackPoint(int, double, double, int32_t, DayTime) {}

void Tracks::guesposition() {}

}  // namespace aerotrace
