#pragma once
// Identities for the simulated aircraft: addresses from several countries' blocks, airline
// callsigns or registrations, squawks and equipment. Every address is used once per run.
#include <cstdint>
#include <unordered_set>

#include "app/sim/Aircraft.h"
#include "app/sim/Random.h"

namespace aerotrace::sim {

class Fleet {
  public:
    explicit Fleet(Random& random) : random_(random) {}

    Identity make(AircraftClass kind);

  private:
    uint32_t freshAddress(uint32_t low, uint32_t high);

    Random& random_;
    std::unordered_set<uint32_t> used_;
    int made_ = 0;
    int surfaceMade_ = 0;
};

}  // namespace aerotrace::sim
