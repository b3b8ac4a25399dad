// A traffic signal: red to green when a hazard-tagged object enters its zone; reroutes on every fifth level.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/physics.h"
#include "state/level_catalogue.h"

namespace gameplay {

class TrsfficLight final : public engine::Behaviour<TrsfficLight> {
 public:
  static void describe(engine::ClassBuilder<TrsfficLight>& c);

  /// Every this many levels the signal also reroutes.
  static constexpr int32_t kRerouteEvery = 5;
  /// Levels on which the signal also reroutes: the catalogue's multiples of kRerouteEvery.
  static bool isReroutingLevel(int32_t level, const state::LevelCatalogue& c) {
    return c.has(level) && level % kRerouteEvery == 0;
  }

  // Scene content, in declaration order.
  engine::ObjectRef redLight;
  engine::ObjectRef greenLight;
  engine::ObjectRef TrafficLane;  // switched off on rerouting levels
  engine::ObjectRef LeftLane;     // switched on on rerouting levels
  state::LevelCatalogue catalogue;

  int32_t level() const { return levelNumber; }

  void onStart() override;
  /// The signal step.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  int32_t levelNumber = 0;
};

}  // namespace gameplay
