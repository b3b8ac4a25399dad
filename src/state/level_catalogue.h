// The levels there are: how many pattern positions one cycle holds and how many variations each has. The
// level files say so; content/ reads it once and hands it to the rules that count levels as this value.
#pragma once

#include <cstdint>

namespace state {

struct LevelCatalogue {
  int32_t patterns = 0;    // pattern positions of one cycle (the environments repeat with it too)
  int32_t variations = 0;  // levels per pattern position: level p, p + patterns, ...

  constexpr int32_t total() const { return patterns * variations; }
  /// Whether level n is one of the catalogue's, 1 to total().
  constexpr bool has(int32_t n) const { return n >= 1 && n <= total(); }
  /// The pattern position of level n, 1 to `patterns`: ((n − 1) mod patterns) + 1.
  constexpr int32_t patternOf(int32_t n) const { return patterns > 0 ? (n - 1) % patterns + 1 : 0; }
};

}  // namespace state
