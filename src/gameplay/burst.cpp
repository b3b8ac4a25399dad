#include "gameplay/burst.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/render_components.h"
#include "state/progress_keys.h"

namespace gameplay {

void Burst::describe(engine::ClassBuilder<Burst>& c) {
  c.name("Burst");
  c.value("live", std::function<engine::Value(Burst&)>(
                      [](Burst& b) -> engine::Value { return static_cast<int64_t>(b.live()); }));
}

void Burst::fire(const engine::Vec3& at) {
  engine::Engine& e = engine();
  calm_ = state::reducedMotion(engine());
  const int n = calm_ ? std::max(1, count / kCalmShare) : count;
  for (int i = 0; i < n; ++i) {
    engine::ObjectRef o = e.createObject("Bit", objectRef());
    o->setPosition(at);
    o->setLocalScale(engine::Vec3(size));
    auto& m = o->add<engine::MeshRenderer>();
    m.mesh = mesh;
    m.color = colors.empty() ? engine::Vec4(1) : colors[static_cast<size_t>(i) % colors.size()];
    if (glow) m.emissive = m.color;
    const float a = 6.2831853f * random_.unit(), lift = up + (1 - up) * random_.unit();
    const float across = std::sqrt(std::max(0.0f, 1 - lift * lift));
    const float v = speed * (0.5f + random_.unit()) * (calm_ ? kCalmSpeed : 1.0f);
    bits_.push_back({o, at, engine::Vec3(engine::pm::cos(a) * across, lift, engine::pm::sin(a) * across) * v, 0});
  }
}

void Burst::onUpdate() {
  if (bits_.empty()) return;  // most of the time: no inverse to work out for nothing
  const float dt = static_cast<float>(engine().time().delta);
  // The bits hang under this object: one inverse for all of them, not one per bit through its parents.
  const glm::mat4 toLocal = glm::inverse(object().worldMatrix());
  float spunAge = -1;
  engine::Quat spun(1, 0, 0, 0);
  for (size_t i = 0; i < bits_.size();) {
    Bit& b = bits_[i];
    engine::Object* o = b.object.tryGet();
    b.age += dt;
    if (!o || b.age >= life) {
      if (o) engine().destroy(b.object);
      bits_[i] = bits_.back();
      bits_.pop_back();
      continue;
    }
    b.velocity.y -= gravity * dt;
    engine::Vec3& p = b.position;
    p += b.velocity * dt;
    if (p.y < 0.05f) p.y = 0.05f, b.velocity *= 0.4f, b.velocity.y = std::fabs(b.velocity.y);  // skips off the ground
    o->setLocalPosition(engine::Vec3(toLocal * engine::Vec4(p, 1)));
    if (spin && !calm_) {
      // The bits of one fire are all of an age: their turn is worked out once for all of them.
      if (b.age != spunAge) spunAge = b.age, spun = engine::fromEuler({b.age * 400, b.age * 250, 0});
      o->setLocalRotation(spun);
    }
    const float fade = 1 - b.age / life;
    o->setLocalScale(engine::Vec3(grow > 0 ? size * (1 + grow * (1 - fade)) : size * (0.3f + 0.7f * fade)));
    ++i;
  }
}

}  // namespace gameplay
