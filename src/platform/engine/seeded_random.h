// A small seeded generator (the classic 32-bit linear congruential one): a seed gives the same run on
// every platform and build, so weather, particles, stars and synthesised sounds repeat from run to run.
#pragma once

#include <cstdint>

namespace engine {

struct SeededRandom {
  uint32_t state = 1;

  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
  /// Uniform in [0, 1), from the top 24 bits (exact in a float).
  float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
};

}  // namespace engine
