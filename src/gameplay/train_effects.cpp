#include "gameplay/train_effects.h"

#include <algorithm>
#include <cmath>

#include "gameplay/burst.h"
#include "gameplay/trigger_tags.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "state/progress_keys.h"

namespace gameplay {

void TrainEffects::describe(engine::ClassBuilder<TrainEffects>& c) {
  c.name("TrainEffects");
  c.value("crashed",
          std::function<engine::Value(TrainEffects&)>([](TrainEffects& t) -> engine::Value { return t.crashed(); }));
}

void TrainEffects::onTriggerEnter(engine::Collider& other) {
  if (crashed_ || other.object().tag() != tags::kGameOver) return;
  crashed_ = true;
  const engine::Object& self = object();
  const engine::Vec3 front = self.position() + self.rotation() * engine::Vec3(0, 1.5f, 6);
  if (engine::Object* s = sparks.tryGet())
    if (auto* burst = s->find<Burst>()) burst->fire(front);
  if (engine::Object* s = smoke.tryGet())
    if (auto* burst = s->find<Burst>()) burst->fire(front + engine::Vec3(0, 1, 0));
  if (auto* sound = crashSound.tryGet()) sound->play();
  // Reduced motion keeps the view still: the sparks and the sound tell of the crash.
  if (auto* k = shake.tryGet(); k && !state::reducedMotion(engine())) k->amount = 1;
}

void TrainEffects::onLateUpdate() {
  if (!crashed_) return;
  sinceCrash_ += static_cast<float>(engine().time().delta);
  // Eased in: a hard lurch that settles, the front end down in the ballast.
  const float u = std::min(1.0f, sinceCrash_ / derailSeconds);
  const float k = 1 - (1 - u) * (1 - u);
  for (engine::ObjectRef m : models) {
    engine::Object* o = m.tryGet();
    if (!o || !o->activeSelf()) continue;
    o->setLocalRotation(engine::fromEuler({2.5f * k, derailYaw * k, derailRoll * k}));
    o->setLocalPosition({derailAside * k, -0.25f * k, 0});
  }
}

void TrainEffects::onUpdate() {
  const double dt = engine().time().delta;
  // Comes before the early return, so the shake fades without a locomotive too; from 1 it takes
  // about 1.1 seconds.
  if (auto* k = shake.tryGet()) k->amount = std::max(0.0f, k->amount - static_cast<float>(dt) * 0.9f);
  rail::Locomotive* loco = train.tryGet();
  engine::AudioSource* click = clatter.tryGet();
  if (!loco || !click) return;
  const double at = loco->odometer();
  const float kmh = std::fabs(loco->speedKmh());
  // Each joint is heard twice, once per bogie, the pair closer together the faster the train runs.
  if (std::fabs(at - lastJoint_) >= railLength) {
    // Moved on even when too slow to sound, so speeding up mid-rail does not set off a late click.
    lastJoint_ = at;
    if (kmh > 3) {
      // At 60 km/h the volume is 0.85 and the pitch 1.05; they level off at 75 and 120 km/h.
      click->volume = std::min(1.0f, 0.25f + kmh / 100.0f);
      click->pitch = 0.85f + std::min(0.4f, kmh / 300.0f);
      click->play();
      second_ = true;
      secondAt_ = at;
    }
  } else if (second_ && std::fabs(at - secondAt_) >= 2.5) {
    // The second click comes 2.5 m after the first, about 0.15 s at 60 km/h, with the same volume
    // and pitch.
    second_ = false;
    click->play();
  }
}

}  // namespace gameplay
