/*
 * Turns colliders into oriented world boxes, tests those under a rigid body against the others,
 * and reports the pairs that began or stopped overlapping since the previous step. step() builds
 * the new pair set, compares it with contacts_, replaces it, and only then calls raise(), which
 * runs dispatch() once for each side. Handlers can destroy objects, so from there on colliders and
 * components travel as ids and are resolved again before use.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace engine {

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
  c.name("Rigidbody");
  c.value("isKinematic", &RigidBody::isKinematic);
}

void Collider::describe(ClassBuilder<Collider>& c) { c.name("Collider"); }

// The walk starts at the collider's own object, so the nearest body wins; with none up to the
// root, step() treats the collider as a zone that starts no test.
RigidBody* Physics::bodyOf(const Collider& c) {
  for (Object* o = &c.object(); o; o = o->parent().tryGet())
    if (auto* b = o->find<RigidBody>()) return b;
  return nullptr;
}

namespace {
using Box = Physics::Box;

Box boxOf(const Collider& col) {
  const Object& o = col.object();
  const glm::mat4 m = o.worldMatrix();
  Box b{};
  b.c = Vec3(m * Vec4(col.center, 1));
  // Each matrix column is a local axis scaled by the hierarchy: a size of 2 under a scale of 3
  // gives a half extent of 0.5 * 2 * 3 = 3. A zero-length column keeps a zero axis instead of
  // dividing by zero.
  for (int i = 0; i < 3; ++i) {
    Vec3 a(m[i]);
    float len = glm::length(a);
    b.axis[i] = len > 0 ? a / len : Vec3(0);
    b.half[i] = 0.5f * col.size[i] * len;
  }
  return b;
}

// Separating-axis test of two oriented boxes.
bool intersects(const Box& a, const Box& b) {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      // The small margin keeps rounding from showing a false gap when two edges are nearly
      // parallel and their cross product nearly vanishes.
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  const Vec3 d = b.c - a.c;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    // Unit boxes side by side, 1.2 apart, separate here because 1.2 > 0.5 + 0.5; at exactly 1.0
    // they still count as overlapping.
    if (std::fabs(t[i]) > a.half[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + b.half[j]) return false;
  }
  // The last nine candidate axes are the cross products of an edge of each box; they catch boxes
  // that pass edge to edge, which no face axis separates.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tt) > ra + rb) return false;
    }
  return true;
}
}  // namespace

bool Physics::overlaps(const Collider& a, const Collider& b) { return intersects(boxOf(a), boxOf(b)); }

bool Physics::less(const std::pair<ComponentId, ComponentId>& a, const std::pair<ComponentId, ComponentId>& b) {
  auto key = [](const std::pair<ComponentId, ComponentId>& p) {
    return std::tuple(p.first.index, p.first.generation, p.second.index, p.second.generation);
  };
  return key(a) < key(b);
}

// The generation check rejects a box left by an earlier collider in the same slot. The returned
// reference points into kept_, so a later resize would invalidate it.
const Physics::KeptBox& Physics::keptBox(const Collider& c) {
  const ComponentId id = c.id();
  if (kept_.size() <= id.index) kept_.resize(id.index + 1);
  KeptBox& k = kept_[id.index];
  const uint64_t revision = c.object().worldRevision();
  if (k.generation != id.generation || k.revision != revision || k.center != c.center || k.size != c.size) {
    k = {id.generation, revision, c.center, c.size, boxOf(c), 0};
    // The half diagonal bounds the box at any rotation.
    k.radius = glm::length(k.box.half);
  }
  return k;
}

void Physics::step() {
  // Collect this step's overlaps first, then hand out the changes: handlers may change the world.
  everyone_.clear();
  engine_.forEachLive<Collider>([&](Collider& c) {
    if (c.simulated) everyone_.push_back({&c, bodyOf(c)});
  });
  if (everyone_.empty() && contacts_.empty()) return;  // nothing to touch, nothing to leave
  decltype(contacts_) now{&less};
  // Every box once per step, with a bounding radius: most pairs lie far apart and need no exact test.
  // The room for every slot first: the boxes are pointed at while more are worked out.
  for (auto& e : everyone_) kept_.resize(std::max<size_t>(kept_.size(), e.first->id().index + 1));
  boxes_.clear();
  for (auto& e : everyone_) boxes_.push_back(&keptBox(*e.first));
  for (size_t mi = 0; mi < everyone_.size(); ++mi) {
    auto [m, mb] = everyone_[mi];
    if (!mb) continue;
    const KeptBox& mk = *boxes_[mi];
    for (size_t oi = 0; oi < everyone_.size(); ++oi) {
      auto [o, ob] = everyone_[oi];
      if (o == m || ob == mb) continue;
      // A pair of two moving colliders is kept once, in id order.
      if (ob && less({o->id(), m->id()}, {m->id(), o->id()})) continue;
      const KeptBox& ok = *boxes_[oi];
      const Vec3 d = ok.box.c - mk.box.c;
      const float reach = ok.radius + mk.radius;
      // Squares are compared to spare a root: radii 1 and 2 with centres 4 apart give 16 > 9, so
      // the pair is skipped.
      if (glm::dot(d, d) > reach * reach) continue;
      if (intersects(mk.box, ok.box)) now.insert({m->id(), o->id()});
    }
  }
  std::vector<std::pair<std::pair<ComponentId, ComponentId>, bool>> changes;
  for (auto& p : now)
    if (!contacts_.count(p)) changes.push_back({p, true});
  for (auto& p : contacts_)
    if (!now.count(p)) changes.push_back({p, false});
  // Replaced before any handler runs, so contactCount() already gives the new state inside one.
  contacts_ = std::move(now);
  for (auto& [p, enter] : changes) {
    // Either side may be gone by now (destroyed by an earlier handler): check the handles.
    auto* a = static_cast<Collider*>(p.first.tryGet());
    auto* b = static_cast<Collider*>(p.second.tryGet());
    if (a && b) raise(*a, *b, enter);
  }
}

// The ids are taken first because the first dispatch may destroy either collider and leave its
// reference dangling.
void Physics::raise(Collider& a, Collider& b, bool enter) {
  ComponentId ida = a.id(), idb = b.id();
  dispatch(a, b, enter);
  auto* a2 = static_cast<Collider*>(ida.tryGet());
  auto* b2 = static_cast<Collider*>(idb.tryGet());
  if (a2 && b2) dispatch(*b2, *a2, enter);
}

void Physics::dispatch(Collider& self, Collider& other, bool enter) {
  // The collider's own object hears it, and so does the body it moves with.
  std::vector<ObjectRef> targets{self.objectRef()};
  if (RigidBody* body = bodyOf(self); body && body->objectRef() != self.objectRef())
    targets.push_back(body->objectRef());
  ComponentId otherId = other.id();
  for (ObjectRef t : targets) {
    Object* o = t.tryGet();
    if (!o) continue;
    // Ids are copied because a handler may add or remove components while this loop runs.
    std::vector<ComponentId> comps;
    for (auto& c : o->components()) comps.push_back(c->id());
    for (ComponentId id : comps) {
      Component* c = id.tryGet();
      auto* oc = static_cast<Collider*>(otherId.tryGet());
      if (!c || !oc || !c->isActiveAndEnabled()) continue;
      engine_.guard(c, enter ? "onTriggerEnter" : "onTriggerExit",
                    [&] { enter ? c->onTriggerEnter(*oc) : c->onTriggerExit(*oc); });
    }
  }
}

}  // namespace engine
