// A goods train standing across the line behind a signal. Once the watched train comes within
// `triggerDistance` of the crossing it waits `delay` seconds of game time, then runs along its own line
// at `speed` to `to` and stays there. Its hazard collider and the signal's zone do the rest.
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class CrossingTrain final : public engine::Behaviour<CrossingTrain> {
 public:
  static void describe(engine::ClassBuilder<CrossingTrain>& c);

  engine::ObjectRef watch;  // the player's train root
  engine::Vec3 crossing{0, 0, 0};
  float triggerDistance = 180;
  float delay = 10;
  float speed = 8;  // m/s
  engine::Vec3 from{0, 0, 0}, to{0, 0, 0};

  enum class Phase { Standing, Waiting, Running, Gone };
  Phase phase() const { return phase_; }

  void onStart() override;
  void onFixedUpdate(double dt) override;

 private:
  Phase phase_ = Phase::Standing;
  float clock_ = 0;
  float travelled_ = 0;
};

}  // namespace gameplay
