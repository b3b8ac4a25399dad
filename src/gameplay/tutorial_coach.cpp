#include "gameplay/tutorial_coach.h"

#include <algorithm>
#include <cmath>

#include "gameplay/route_guide.h"
#include "gameplay/trigger_tags.h"
#include "platform/engine/engine.h"

namespace gameplay {

void TutorialCoach::describe(engine::ClassBuilder<TutorialCoach>& c) {
  using T = TutorialCoach;
  c.name("TutorialCoach");
  c.field("firstHint", &T::firstHint);
  c.field("stopHint", &T::stopHint);
  c.field("goOnHint", &T::goOnHint);
  c.field("throttleHint", &T::throttleHint);
  c.field("stationMark", &T::stationMark);
  c.field("stationSign", &T::stationSign);
  c.field("signalWarning", &T::signalWarning);
}

float TutorialCoach::warningRange(float kmh, float fullBrake) {
  const float ms = kmh / 3.6f;
  // The floor of 1 keeps a zero brake from dividing by zero. At 72 km/h with a brake of 3.6, the
  // range is 200 + 80 + 120 = 400 m.
  const float brake = std::max(1.f, fullBrake) / 3.6f;  // m/s per second
  return ms * ms / (2 * brake) + ms * 4 + 120;          // 4 s to see it and press, 120 m to spare
}

namespace {
void show(engine::ObjectRef r, bool on) {
  if (engine::Object* o = r.tryGet(); o && o->activeSelf() != on) o->setActive(on);
}
bool shown(engine::ObjectRef r) {
  const engine::Object* o = r.tryGet();
  // Tests the object's own switch, not its parents', since stationMark sits under a hidden hint.
  return o && o->activeSelf();
}
}  // namespace

void TutorialCoach::onUpdate() {
  const rail::Locomotive* loco = train.tryGet();
  if (!loco) return;
  const float kmh = std::fabs(loco->speedKmh());
  const bool moving = kmh > 1;

  if (moving) show(firstHint, false);

  if (shown(stopHint)) {
    stopSeen_ = true;
    // The brakes do what the hint asks (a touch screen's hint says BRAKE): normal speed again, hint gone.
    if (loco->brakes) {
      show(stopHint, false);
      engine().time().scale = 1;
    }
  } else if (stopSeen_ && !stopDone_) {
    // The press that ended the stop hint brings the train to a stand; then say how to go on.
    if (!moving) {
      show(goOnHint, !loco->engineOn);
      show(throttleHint, loco->engineOn);
    }
    if (moving && (shown(goOnHint) || shown(throttleHint))) {
      show(goOnHint, false);
      show(throttleHint, false);
      stopDone_ = true;
    }
  }

  show(stationSign, shown(stationMark) && !stationLeft_);

  bool warn = false;
  const auto guides = engine().liveComponents<RouteGuide>();
  if (!guides.empty())
    if (auto sg = guides.front()->toSignal()) warn = sg->red && sg->metres < warningRange(kmh, loco->fullBrake);
  show(signalWarning, warn);
}

void TutorialCoach::onTriggerExit(engine::Collider& other) {
  // Leaving a station before the mark is on does not use up the sign.
  if (other.object().tag() == tags::kStation && shown(stationMark)) stationLeft_ = true;
}

}  // namespace gameplay
