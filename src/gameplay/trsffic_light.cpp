/*
 * A hazard-tagged collider entering swaps the lights, and the level number read at start decides
 * whether the lanes are swapped too.
 */
#include "gameplay/trsffic_light.h"

#include "gameplay/trigger_tags.h"
#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void TrsfficLight::describe(engine::ClassBuilder<TrsfficLight>& c) {
  c.name("TrsfficLight");
  c.field("redLight", &TrsfficLight::redLight);
  c.field("greenLight", &TrsfficLight::greenLight);
  c.field("TrafficLane", &TrsfficLight::TrafficLane);
  c.field("LeftLane", &TrsfficLight::LeftLane);
  c.value("levelNumber", &TrsfficLight::levelNumber);
}

void TrsfficLight::onStart() { levelNumber = state::read(engine(), state::kLevelNumber); }

void TrsfficLight::onTriggerEnter(engine::Collider& other) {
  // Nothing here turns the signal back to red, so a second hazard just sets the same states again.
  if (other.object().tag() != tags::kGameOver) return;
  redLight->setActive(false);
  greenLight->setActive(true);
  // With both in the catalogue, level 10 reroutes and level 12 does not.
  if (isReroutingLevel(levelNumber, catalogue)) {
    TrafficLane->setActive(false);
    LeftLane->setActive(true);
  }
}

}  // namespace gameplay
