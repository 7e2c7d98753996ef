#pragma once
// Tracks, predicted positions, distance and bearing, and the range statistics.

namespace aerotrace {

class Station;

class Tracks {
public:
    explicit Tracks(Station& station);

private:
    Station& station_;
};

}  // namespace aerotrace
