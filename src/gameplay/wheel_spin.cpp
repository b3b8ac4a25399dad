#include "gameplay/wheel_spin.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/render_components.h"

namespace gameplay {

void WheelSpin::describe(engine::ClassBuilder<WheelSpin>& c) {
  c.name("WheelSpin");
  c.value("turned", std::function<engine::Value(WheelSpin&)>([](WheelSpin& w) -> engine::Value { return w.turned(); }));
}

void WheelSpin::find(engine::ObjectRef ref, engine::ObjectRef model) {
  engine::Object* o = ref.tryGet();
  if (!o) return;
  for (engine::ObjectRef c : o->children()) find(c, model ? model : c);
  const std::string& n = o->name();
  if (n != "Wheel" && n != "DriveWheel") return;
  const engine::Vec3 s = o->localScale();
  wheels_.push_back({ref, model, o->localRotation(), std::max(0.05f, 0.5f * std::max(s.x, s.z))});
}

namespace {
bool hidden(engine::ObjectRef model) {
  const engine::Object* m = model.tryGet();
  return m && !m->activeSelf();
}
}  // namespace

void WheelSpin::onStart() {
  find(objectRef(), {});
  // Side rods: on each side, one rod over the drive wheels that share a parent.
  std::map<std::pair<uint32_t, int>, std::vector<const Wheel*>> sides;
  for (const Wheel& w : wheels_) {
    const engine::Object& o = *w.object;
    if (o.name() != "DriveWheel") continue;
    const engine::ObjectRef parent = o.parent();
    sides[{parent.index, o.localPosition().x < 0 ? -1 : 1}].push_back(&w);
  }
  for (auto& [key, list] : sides) {
    if (list.size() < 2) continue;
    const engine::Object& first = *list.front()->object;
    float z0 = 1e9f, z1 = -1e9f, y = 0, x = 0, r = 0;
    for (const Wheel* w : list) {
      const engine::Vec3 p = w->object->localPosition();
      z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
      y += p.y / float(list.size());
      x = key.second * std::max(std::fabs(x), std::fabs(p.x) + 0.12f);
      r = std::max(r, w->radius);
    }
    engine::ObjectRef rod = engine().createObject("SideRod", first.parent());
    rod->setLocalScale({0.08f, 0.14f, z1 - z0 + 0.3f});
    auto& m = rod->add<engine::MeshRenderer>();
    m.mesh = "box";
    m.color = {0.72f, 0.72f, 0.75f, 1};
    rods_.push_back({rod, list.front()->model, {x, y, (z0 + z1) / 2}, r * 0.45f});
  }
  onLateUpdate();
}

void WheelSpin::onLateUpdate() {
  const rail::Locomotive* loco = train.tryGet();
  if (!loco) return;
  turned_ = loco->odometer();
  // Wheels of one size turn alike: each size's turn is worked out once a frame, not once a wheel.
  turns_.clear();
  auto turnOf = [&](float radius) {
    for (const auto& [r, q] : turns_)
      if (r == radius) return q;
    const float a = static_cast<float>(std::fmod(turned_ / radius, 6.283185307179586));
    turns_.emplace_back(radius, engine::angleAxis(-a, engine::Vec3(0, 1, 0)));
    return turns_.back().second;
  };
  // Wheels lie model by model (onStart found them so): a hidden model is asked about once.
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const Wheel& w = wheels_[i];
    if (hidden(w.model)) {
      while (i + 1 < wheels_.size() && wheels_[i + 1].model == w.model) ++i;
      continue;
    }
    if (engine::Object* o = w.object.tryGet()) {
      // The wheels are cylinders turned so their axis runs across the track: they roll about it.
      o->setLocalRotation(w.rest * turnOf(w.radius));
    }
  }
  for (const Rod& r : rods_)
    if (engine::Object* o = r.object.tryGet(); o && !hidden(r.model)) {
      const float a = static_cast<float>(std::fmod(turned_ / (r.crank / 0.45f), 6.283185307179586));
      o->setLocalPosition(r.centre + engine::Vec3(0, r.crank * engine::pm::cos(a), r.crank * engine::pm::sin(a)));
    }
}

}  // namespace gameplay
