// The environment variants (sky, fog, light, ground, far hills and landmarks) and the cycle that gives
// each level its variant and weather, read from content/environments.json.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/level_manager.h"
#include "platform/engine/math.h"

namespace content {

/// environments.json cannot be used; the message names the file and the field.
struct EnvironmentsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct EnvironmentVariant {
  std::string name;
  engine::Vec3 skyTop{}, skyHorizon{}, fogColor{}, sunColor{}, sunDirection{}, ambient{}, groundColor{};
  float fogDensity = 0;
  engine::Vec4 hills{};
  std::string landmark;  // the mesh of the landmarks between the lines and the hills
  engine::Vec4 landmarkColor{};
  float night = 0;    // 0 day to 1 night: stars, a moon and lit windows
  float wetness = 0;  // 0 dry to 1 soaked ground
  // What the lineside scenery takes on: leaves, crops, house walls, the coats of the waiting people.
  engine::Vec3 leaf{1}, crop{1}, wall{1}, coat{1};
};

struct Environments {
  std::vector<EnvironmentVariant> variants;
  /// Row k is the set-up of levels k + 1, k + 21, k + 41, ... (variant by index in `variants`).
  std::vector<gameplay::LevelManager::EnvironmentRow> cycle;
};

/// Reads and checks an environments file.
Environments loadEnvironments(const std::filesystem::path& path);
/// content/environments.json of the content folder in force, read when first asked for.
const Environments& environments();

}  // namespace content
