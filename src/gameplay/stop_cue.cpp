/*
 * Each frame the distance left to stopAt is weighed against what the train needs at its present
 * speed; once it no longer exceeds that, the zone is placed and switched on, a single time.
 */
#include "gameplay/stop_cue.h"

#include <cmath>

namespace gameplay {

void StopCue::describe(engine::ClassBuilder<StopCue>& c) {
  c.name("StopCue");
  c.field("guide", &StopCue::guide);
  c.field("train", &StopCue::train);
  c.field("zone", &StopCue::zone);
  c.value("stopAt", &StopCue::stopAt);
}

// At 72 km/h (20 m/s) and a fullBrake of 15, braking takes 48 m and reaction 12 m: 60 m.
float StopCue::cueDistance(float kmh) const {
  const rail::Locomotive* loco = train.tryGet();
  const float v = std::fabs(kmh) / 3.6f;                    // m/s
  const float a = (loco ? loco->fullBrake : 15.0f) / 3.6f;  // m/s², engine off
  return v * v / (2 * std::max(a, 0.1f)) + v * kReaction;
}

void StopCue::onStart() {
  // The mark waits off the line until the train needs it.
  if (engine::Object* z = zone.tryGet()) z->setActive(false);
}

void StopCue::onUpdate() {
  if (laid_) return;
  RouteGuide* g = guide.tryGet();
  rail::Locomotive* loco = train.tryGet();
  engine::Object* z = zone.tryGet();
  if (!g || !loco || !z || !g->isActiveAndEnabled()) return;
  if (stopAt - g->trainS() > cueDistance(loco->speedKmh())) return;
  laid_ = true;
  const engine::Object& t = loco->object();
  // Placed before it is switched on, so it is never active at its old spot.
  z->setPosition(t.position());
  z->setRotation(t.rotation());
  z->setActive(true);
}

}  // namespace gameplay
