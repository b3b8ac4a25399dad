// Wheels that turn as the train runs: every object named "Wheel" or "DriveWheel" under the train
// turns about its axle by the distance covered; on a model with drive wheels, side rods couple them
// and go round with their cranks, as on a steam locomotive.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class WheelSpin final : public engine::Behaviour<WheelSpin> {
 public:
  static void describe(engine::ClassBuilder<WheelSpin>& c);

  engine::Ref<rail::Locomotive> train;
  /// The turn of a wheel of radius 1 m so far, radians.
  double turned() const { return turned_; }

  void onStart() override;
  void onLateUpdate() override;

 private:
  // `model` is the child of the train the part sits under: the train carries every model and shows one,
  // and a hidden model's parts are left alone (posed again from the distance once it shows).
  struct Wheel {
    engine::ObjectRef object, model;
    engine::Quat rest;
    float radius = 0.5f;
  };
  struct Rod {
    engine::ObjectRef object, model;
    engine::Vec3 centre{0};  // at rest, the rod's middle
    float crank = 0.2f;
  };
  void find(engine::ObjectRef o, engine::ObjectRef model);
  std::vector<Wheel> wheels_;
  std::vector<Rod> rods_;
  std::vector<std::pair<float, engine::Quat>> turns_;  // this frame's turn by wheel radius
  double turned_ = 0;
};

}  // namespace gameplay
