// What stands beside and along a level's line: forests, fields with fences, towns with their level
// crossing, bridges, tunnels, poles and the people waiting on the platforms, worked out from the
// level file's scenery entries. Plain data: the gameplay scene turns it into merged scenery.
#pragma once

#include <vector>

#include "content/level_data.h"
#include "content/level_geometry.h"

namespace content {

struct PropLayout {
  /// Which of the environment's colours the prop takes on top of its own.
  enum class Tint { None, Leaf, Crop, Wall, Coat, Ground };
  const char* mesh = "box";
  Pose pose;
  engine::Vec3 scale{1};
  engine::Vec4 color{1};
  Tint tint = Tint::None;
};

/// Where a town's road crosses the line: the pose on the line, facing along it.
struct RoadCrossingLayout {
  float s = 0;
  Pose pose;
};

struct SceneryLayout {
  std::vector<PropLayout> props;
  std::vector<RoadCrossingLayout> crossings;
  /// Each tunnel's centre line at ground level, in the direction of travel, 5 m apart.
  std::vector<std::vector<engine::Vec3>> tunnels;
};

/// The scenery of one level; `tree` is the mesh of the pattern's trees.
SceneryLayout sceneryOf(const LevelLayout& layout, const LevelSpec& level, const char* tree);

}  // namespace content
