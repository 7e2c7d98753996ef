#pragma once
// The simulator's one source of chance: a small generator whose sequence depends on the seed
// alone (not on the library's distributions), so a seed gives the same traffic everywhere.
#include <cstdint>

namespace aerotrace::sim {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // splitmix64
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= u < 1
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // 0 .. n-1
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

  private:
    uint64_t state_;
};

}  // namespace aerotrace::sim
