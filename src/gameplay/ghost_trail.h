// Where a run's train was as the run went: the world pose of the locomotive and of each car, sampled
// a few times a second of game time from the run's start. The ghost of a best run is drawn from it.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace gameplay {

struct GhostTrail {
  struct Pose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
  };

  /// Floats a pose takes in `poses`: the position, then the rotation's x, y, z, w.
  static constexpr size_t kFloats = 7;

  int bodies = 1;            // the locomotive first, then the cars in the model's order
  std::vector<float> times;  // game seconds from the run's start, rising
  std::vector<float> poses;  // bodies per sample, one sample after another

  size_t samples() const { return times.size(); }
  void add(const Pose& p);
  Pose pose(size_t sample, int body) const;
  void clear() {
    times.clear();
    poses.clear();
  }
  /// Body `body` at `seconds`: between the samples around it, held at the first before the start and
  /// at the last after the end.
  Pose at(double seconds, int body) const;
};

}  // namespace gameplay
