#pragma once
// The table's random numbers: a small generator of its own, so that a seed gives the same walls
// and dice with every compiler and standard library.
#include <cstdint>

namespace practice {

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in 0 .. n - 1 (n > 0), without the bias of a plain remainder.
    uint32_t Below(uint32_t n) {
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t x;
        do
            x = Next();
        while (x >= limit);
        return static_cast<uint32_t>(x % n);
    }

  private:
    uint64_t state_;
};

}  // namespace practice
