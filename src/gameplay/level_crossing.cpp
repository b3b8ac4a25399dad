#include "gameplay/level_crossing.h"

#include <algorithm>
#include <cmath>

namespace gameplay {

void LevelCrossing::describe(engine::ClassBuilder<LevelCrossing>& c) {
  c.name("LevelCrossing");
  c.field("watch", &LevelCrossing::watch);
  c.value("closed",
          std::function<engine::Value(LevelCrossing&)>([](LevelCrossing& l) -> engine::Value { return l.closed(); }));
}

void LevelCrossing::onFixedUpdate(double dt) {
  const float step = static_cast<float>(dt);
  engine::Object& self = object();
  const engine::Vec3 here = self.position();
  // Only a shown train counts: a hidden one is not coming.
  if (engine::Object* t = watch.tryGet(); t && t->activeInHierarchy()) {
    const engine::Vec3 d = here - t->position();
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    const engine::Vec3 ahead = t->rotation() * engine::Vec3(0, 0, 1);
    const bool coming = d.x * ahead.x + d.z * ahead.z > 0;
    closed_ = coming ? dist < closeAt : dist < clearAt;
  } else {
    closed_ = false;
  }
  // The arms take about two seconds to come down or go up.
  lowered_ = std::clamp(lowered_ + (closed_ ? step : -step) * 0.5f, 0.0f, 1.0f);
  // Standing arms (up or down, most of the time) are not turned again every step.
  if (lowered_ != posed_) {
    posed_ = lowered_;
    const engine::Quat arm = engine::fromEuler({0, 0, -80 * (1 - lowered_)});
    for (engine::ObjectRef b : barriers)
      if (engine::Object* o = b.tryGet()) o->setLocalRotation(arm);
  }
  clock_ = closed_ ? clock_ + step : 0;
  for (size_t i = 0; i < lamps.size(); ++i)
    if (engine::Object* o = lamps[i].tryGet())
      o->setActive(closed_ && (static_cast<int>(clock_ * 2) % 2) == static_cast<int>(i % 2));

  const engine::Quat road = self.rotation();
  // A car faces along its way: the two turns are the same every step.
  static const engine::Quat kFacing[2] = {engine::fromEuler({0, 180.0f, 0}), engine::fromEuler({0, 0.0f, 0})};
  for (Car& c : cars) {
    engine::Object* o = c.object.tryGet();
    if (!o) continue;
    // Signed distance still to go to this car's stop line; a car past it drives on and clears.
    const float toLine = -static_cast<float>(c.way) * c.at - stopLine;
    float move = speed * step;
    if (lowered_ > 0 && toLine >= 0) move = std::min(move, std::max(0.0f, toLine - 0.01f));
    c.at += static_cast<float>(c.way) * move;
    if (c.at * static_cast<float>(c.way) > reach) c.at = -static_cast<float>(c.way) * reach;
    const engine::Vec3 local{static_cast<float>(c.way) * 1.8f, 0, c.at};
    o->setPosition(here + road * local);
    o->setRotation(road * kFacing[c.way > 0 ? 1 : 0]);
  }
}

}  // namespace gameplay
