#include "gameplay/follow_camera.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace gameplay {

void FollowCamera::describe(engine::ClassBuilder<FollowCamera>& c) {
  c.name("FollowCamera");
  c.field("target", &FollowCamera::target);
}

void FollowCamera::onStart() { follow(1); }

void FollowCamera::onLateUpdate() {
  if (auto* y = yieldTo.tryGet(); y && y->enabled()) return;
  const float dt = float(engine().time().delta);
  follow(1 - std::exp(-stiffness * dt));
}

void FollowCamera::follow(float t) {
  engine::Object* tg = target.tryGet();
  if (!tg) return;
  const engine::Vec3 fwd = tg->forward();
  const engine::Vec3 flat = glm::length(engine::Vec3(fwd.x, 0, fwd.z)) > 1e-4f
                                ? glm::normalize(engine::Vec3(fwd.x, 0, fwd.z))
                                : engine::kForward;
  const engine::Vec3 want = tg->position() - flat * back + engine::Vec3(0, up, 0);
  engine::Object& me = object();
  const engine::Vec3 pos = me.position() + (want - me.position()) * t;
  me.setPosition(pos);
  const engine::Vec3 look = tg->position() + flat * lookAhead + engine::Vec3(0, 1.5f, 0);
  me.setRotation(engine::lookRotation(look - pos));
}

}  // namespace gameplay
