// A traffic signal: red to green when a hazard-tagged object enters its zone; reroutes on every fifth level.
#pragma once

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace gameplay {

class TrsfficLight final : public engine::Behaviour<TrsfficLight> {
 public:
  static void describe(engine::ClassBuilder<TrsfficLight>& c);

  /// Levels on which the signal also reroutes: multiples of 5 from 5 to 100.
  static bool isReroutingLevel(int32_t level) { return level >= 5 && level <= 100 && level % 5 == 0; }

  // Scene content, in declaration order.
  engine::ObjectRef redLight;
  engine::ObjectRef greenLight;
  engine::ObjectRef TrafficLane;  // switched off on rerouting levels
  engine::ObjectRef LeftLane;     // switched on on rerouting levels

  int32_t level() const { return levelNumber; }

  void onStart() override;
  /// The signal step.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  int32_t levelNumber = 0;
};

}  // namespace gameplay
