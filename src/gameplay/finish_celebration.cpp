/*
 * Sets off the confetti and the chime the first time a collider tagged "Player" enters the
 * trigger.
 */
#include "gameplay/finish_celebration.h"

#include "gameplay/burst.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace gameplay {

void FinishCelebration::describe(engine::ClassBuilder<FinishCelebration>& c) {
  c.name("FinishCelebration");
  c.value("celebrated", std::function<engine::Value(FinishCelebration&)>(
                            [](FinishCelebration& f) -> engine::Value { return f.celebrated(); }));
}

void FinishCelebration::onTriggerEnter(engine::Collider& other) {
  // Only the player's train is cheered, and only once.
  if (celebrated_ || other.object().tag() != "Player") return;
  // Set before the effects, so the finish counts as celebrated even if the confetti or chime is
  // missing.
  celebrated_ = true;
  if (engine::Object* c = confetti.tryGet())
    if (auto* burst = c->find<Burst>()) {
      burst->fire(burstAt);
      // A second burst 1.5 higher joins the first, since fire only adds bits.
      burst->fire(burstAt + engine::Vec3(0, 1.5f, 0));
    }
  if (auto* sound = chime.tryGet()) sound->play();
}

}  // namespace gameplay
