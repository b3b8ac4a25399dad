// Level set-up: shows the chosen level, places the train root at its start pose, shows the chosen train
// and switches on the level's environment and weather from the environment cycle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "state/level_catalogue.h"

namespace gameplay {

class LevelManager final : public engine::Behaviour<LevelManager> {
 public:
  static void describe(engine::ClassBuilder<LevelManager>& c);

  /// The set-up of the last gameplay scene; set at creation, overwritten by the next scene, never cleared.
  inline static engine::Ref<LevelManager> instance;

  /// Weather that comes with an environment variant.
  enum class Weather { None, Rain, Snow };
  /// One row of the environment cycle: variant index, weather, thunder.
  struct EnvironmentRow {
    int32_t environment;
    Weather weather;
    bool thunder;
  };
  /// The environment row of level n from `cycle`, or none for a level outside the catalogue or past the
  /// cycle's end.
  std::optional<EnvironmentRow> environmentOf(int32_t level) const;

  static constexpr double kEnvironmentDelay = 0.01;

  // Scene content, in declaration order.
  std::vector<engine::ObjectRef> levels;       // element n − 1 is level n
  std::vector<engine::ObjectRef> startPos;     // element n − 1 is level n's start pose
  std::vector<engine::ObjectRef> players;      // train models by the zero-based "CurrentPlayer"
  std::vector<engine::ObjectRef> Environment;  // environment variants, by index
  std::vector<EnvironmentRow> cycle;           // by pattern position (row 0 is position 1)
  state::LevelCatalogue catalogue;             // which levels there are, and each one's pattern position
  engine::ObjectRef player;                    // the train root, with the train's rigid body
  engine::ObjectRef Rain;
  engine::ObjectRef Snow;
  engine::ObjectRef Lvl1Tutorial;
  engine::ObjectRef StopHand;
  engine::ObjectRef TurnHand;
  engine::ObjectRef ThunderSound;

  /// The level being played, as read at creation.
  int32_t level() const { return levelNumber; }

  /// Set-up: instance, train root, level object, start pose, train model.
  void onCreate() override;
  /// Time scale 1, then the environment step 0.01 s later.
  void onStart() override;

  /// The environment step: variant, weather, thunder; the level-1 tutorial.
  void checkLevelStatus();
  /// Loads the main menu.
  void OnNextClick();

 private:
  int32_t levelNumber = 0;
};

}  // namespace gameplay
