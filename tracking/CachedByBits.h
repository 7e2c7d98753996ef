#pragma once
// A value worked out from a few floating-point inputs, kept until one of them changes. The
// inputs are compared by their bit patterns, not with ==: the same bits give the same result,
// while -0 and +0, which compare equal but which atan2 tells apart, count as a change.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace aerotrace {

template <typename Value, std::size_t Inputs = 1>
class CachedByBits {
  public:
    // The value for these inputs: compute() gives it when none is kept yet or when an input's
    // bits differ from the last call's.
    template <typename Compute>
    const Value& get(const std::array<double, Inputs>& inputs, Compute&& compute) {
        std::array<uint64_t, Inputs> bits;
        for (std::size_t i = 0; i < Inputs; ++i) bits[i] = std::bit_cast<uint64_t>(inputs[i]);
        if (!known_ || bits != bits_) {
            value_ = compute();
            bits_ = bits;
            known_ = true;
        }
        return value_;
    }

  private:
    std::array<uint64_t, Inputs> bits_{};
    Value value_{};
    bool known_ = false;
};

}  // namespace aerotrace
