#include "gameplay/speed_readout.h"

#include <cmath>
#include <string>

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
  const int kmh = held ? 0 : static_cast<int>(std::lround(std::fabs(loco->speedKmh())));
  if (kmh == shown_) return;
  shown_ = kmh;
  text->text = std::to_string(kmh) + " km/h";
}

}  // namespace gameplay
