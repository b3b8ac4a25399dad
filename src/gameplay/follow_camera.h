// The driving camera: stays behind and above its target, looking a little ahead of it. It steps aside
// while `yieldTo` (the finish orbit on the same camera) is enabled.
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class FollowCamera final : public engine::Behaviour<FollowCamera> {
 public:
  static void describe(engine::ClassBuilder<FollowCamera>& c);

  engine::ObjectRef target;
  engine::ComponentId yieldTo;
  float back = 20, up = 7, lookAhead = 12;
  float stiffness = 6;  // how fast the camera catches up, per second

  void onStart() override;
  void onLateUpdate() override;

 private:
  void follow(float t);
};

}  // namespace gameplay
