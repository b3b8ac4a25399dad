#include "gameplay/speed_readout.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace gameplay {

void SpeedReadout::describe(engine::ClassBuilder<SpeedReadout>& c) {
  c.name("SpeedReadout");
  c.field("label", &SpeedReadout::label);
}

void SpeedReadout::onUpdate() {
  rail::Locomotive* loco = train.tryGet();
  engine::UiText* text = label.tryGet();
  if (!loco || !text) return;
  // A held train (paused, at a hazard) stands, whatever speed it had when it was stopped.
  const engine::RigidBody* body = loco->object().find<engine::RigidBody>();
  const bool held = !loco->isActiveAndEnabled() || (body && body->isKinematic);
  const float speed = held ? 0.0f : loco->speedKmh();
  const int kmh = static_cast<int>(std::lround(std::fabs(speed)));
  // Reverse is said before the number: rolling backwards, or standing with the throttle set to back up.
  const bool reverse = kmh > 0 ? speed < 0 : !held && loco->engineOn && loco->throttle < 0;
  if (kmh == shown_ && reverse == reverseShown_) return;
  shown_ = kmh;
  reverseShown_ = reverse;
  text->text = engine().strings().format(reverse ? "hud.speed_reverse" : "hud.speed", {std::to_string(kmh)});
}

}  // namespace gameplay
