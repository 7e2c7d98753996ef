#pragma once
// The airport position index: which cells of the globe hold an airport.

namespace aerotrace {

class TPortMap {
public:
    TPortMap();
};

}  // namespace aerotrace
