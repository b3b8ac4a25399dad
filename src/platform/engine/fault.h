// Engine faults: what a failing step of game code throws, caught where the engine enters game code.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A missing reference, a destroyed object or an index outside a scene array.
class EngineFault : public std::runtime_error {
 public:
  explicit EngineFault(const std::string& what) : std::runtime_error(what) {}
};

/// Throws an EngineFault unless `ok`.
inline void require(bool ok, const char* what) {
  if (!ok) throw EngineFault(what);
}

/// The element `i` of a scene array, or an EngineFault when `i` lies outside it.
template <class Vec>
auto& at(Vec& v, long long i, const char* what = "index outside a scene array") {
  if (i < 0 || static_cast<unsigned long long>(i) >= v.size()) throw EngineFault(what);
  return v[static_cast<size_t>(i)];
}

}  // namespace engine
