#include "gameplay/ghost_train.h"

#include "platform/engine/engine.h"
#include "platform/engine/render_components.h"

namespace gameplay {

void GhostTrain::describe(engine::ClassBuilder<GhostTrain>& c) {
  c.name("GhostTrain");
  c.value("ahead", std::function<engine::Value(GhostTrain&)>([](GhostTrain& g) -> engine::Value { return g.ahead(); }));
}

double GhostTrain::seconds() const { return engine().time().now - startedAt; }

float GhostTrain::ahead() const {
  const engine::Object* me = bodies.empty() ? nullptr : bodies.front().tryGet();
  const engine::Object* train = live.tryGet();
  if (!me || !train) return 0;
  return glm::dot(me->position() - train->position(), train->forward());
}

void GhostTrain::place(double now) {
  if (!trail) return;
  for (size_t i = 0; i < bodies.size() && int(i) < trail->bodies; ++i)
    if (engine::Object* o = bodies[i].tryGet()) {
      const GhostTrail::Pose p = trail->at(now - startedAt, int(i));
      o->setPosition(p.position);
      o->setRotation(p.rotation);
    }
}

void GhostTrain::onLateUpdate() { place(engine().time().now); }

void ghostLook(engine::Object& root) {
  // Lamps are off in a model as built (the live cars' own switch them on).
  for (engine::ObjectRef k : root.children())
    if (engine::Object* c = k.tryGet()) ghostLook(*c);
  if (auto* mr = root.find<engine::MeshRenderer>()) {
    // Pale and see-through whatever the livery: a ghost reads as one at a glance, by day or night.
    const engine::Vec3 pale = glm::mix(engine::Vec3(mr->color), engine::Vec3(0.75f, 0.9f, 1.0f), 0.6f);
    mr->color = engine::Vec4(pale, 0.35f);
    mr->emissive = engine::Vec4(0.15f, 0.2f, 0.25f, 1);
  }
}

}  // namespace gameplay
