#pragma once
// The view state (centre, zoom, drawing surface), the receiver location and the projection.

namespace aerotrace {

class Station;

class MapView {
public:
    explicit MapView(Station& station);

private:
    Station& station_;
};

}  // namespace aerotrace
