/*
 * Resolves object handles and keeps the hierarchy and its transforms. Local position, rotation and
 * scale are what is stored; world values are worked out through the parents when asked for and
 * cached under stamps from one rising counter, so a change to local values must be followed by
 * moved(). Changes of activity or parent end in hierarchyChanged(), which wakes or puts to sleep
 * the objects below.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace engine {

Object* ObjectRef::tryGet() const {
  Engine* e = Engine::ofSlot(engineSlot);
  return e ? e->tryGet(*this) : nullptr;
}

Object& ObjectRef::get() const {
  if (Object* o = tryGet()) return *o;
  throw EngineFault(generation == 0 ? "missing reference" : "reference to a destroyed object");
}

namespace {
// One clock for every object of the process, so that a stamp never repeats along any chain.
uint64_t g_transformStamp = 0;
}  // namespace

Object::Object(Engine& engine, ObjectRef self, std::string name)
    : engine_(engine), self_(self), name_(std::move(name)), stamp_(++g_transformStamp) {}

// Only this object is stamped. Its descendants notice when they are next read, by comparing stamps
// up the chain.
void Object::moved() { stamp_ = ++g_transformStamp; }

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->upLive())
    if (!o->activeSelf_ || !o->live_ || o->destroyed_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (active == activeSelf_) return;
  // Taken before the flag changes, as hierarchyChanged() acts only on a difference. Under an
  // inactive parent both readings are false and nothing wakes.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  engine_.hierarchyChanged(*this, was);
}

void Object::setParent(ObjectRef parent, bool keepWorld) {
  // An object under itself would make every walk of the hierarchy endless.
  for (const Object* a = parent.tryGet(); a; a = a->upLive())
    if (a == this) throw EngineFault("'" + name_ + "' cannot go under itself or its own children");
  // World values are read while the old parent is still linked, since they are computed through
  // it.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const bool was = activeInHierarchy();
  if (Object* old = parent_.tryGet()) {
    auto& ch = old->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), self_), ch.end());
  } else {
    auto& roots = engine_.rootList_;
    roots.erase(std::remove(roots.begin(), roots.end(), self_), roots.end());
  }
  parent_ = parent;
  up_ = parent_.tryGet();
  if (Object* np = up_) {
    np->children_.push_back(self_);
  } else {
    // A handle that resolves to nothing is stored as the empty one, and the object becomes a root.
    parent_ = {};
    engine_.rootList_.push_back(self_);
  }
  moved();
  if (keepWorld) {
    // This needs the new parent in place to convert back to local values. Scale is not kept: local
    // scale 1 under a parent of scale 2 comes out twice as large.
    setPosition(wp);
    setRotation(wr);
  }
  engine_.hierarchyChanged(*this, was);
}

ObjectRef Object::child(long long i) const { return at(children_, i, "child index outside the children"); }

// Searches depth first: a child's whole subtree comes before its next sibling, and the object
// itself is not tested.
ObjectRef Object::findDescendant(std::string_view n) const {
  for (ObjectRef c : children_) {
    Object* o = c.tryGet();
    if (!o) continue;
    if (o->name_ == n) return c;
    if (ObjectRef d = o->findDescendant(n); d.generation) return d;
  }
  return {};
}

glm::mat4 Object::worldMatrix() const {
  const Object* p = upLive();
  glm::mat4 above(1);
  uint64_t stamp = stamp_;
  if (p) {
    above = p->worldMatrix();
    // The call above has just refreshed the parent's stamp, so the larger one marks the newest
    // change in the chain. With own stamp 5 and parent stamp 9, a matrix cached under 5 is stale.
    stamp = std::max(stamp, p->matrixOf_.stamp);
  }
  if (matrixOf_.stamp == stamp && matrixOf_.parent == p) return world_;
  const glm::mat4 local =
      glm::translate(glm::mat4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(glm::mat4(1), localScale_);
  world_ = p ? above * local : local;
  matrixOf_ = {p, stamp};
  // Changes only on a recomputation, so worldInverse() can tell whether its kept inverse still
  // fits.
  worldRevision_ = ++g_transformStamp;
  return world_;
}

Vec3 Object::position() const {
  // Local x 3 under an unrotated parent at x 10 with scale 2 gives 16.
  if (const Object* p = upLive()) return Vec3(p->worldMatrix() * Vec4(localPos_, 1));
  return localPos_;
}

Quat Object::rotation() const {
  const Object* p = upLive();
  Quat above(1, 0, 0, 0);
  uint64_t stamp = stamp_;
  if (p) {
    above = p->rotation();
    stamp = std::max(stamp, p->rotationOf_.stamp);
  }
  // Rotations have a cache of their own, built without the matrices, so scale never enters them.
  if (rotationOf_.stamp == stamp && rotationOf_.parent == p) return worldRotation_;
  worldRotation_ = p ? above * localRot_ : localRot_;
  rotationOf_ = {p, stamp};
  return worldRotation_;
}

const glm::mat4& Object::worldInverse() const {
  const uint64_t revision = worldRevision();
  if (!inverse_) inverse_ = std::make_unique<KeptInverse>();
  // Placing many children under an unchanged parent costs one inversion.
  if (inverse_->revision != revision) *inverse_ = {revision, glm::inverse(world_)};
  return inverse_->m;
}

void Object::setPosition(const Vec3& world) {
  if (const Object* p = upLive()) {
    localPos_ = Vec3(p->worldInverse() * Vec4(world, 1));
  } else {
    localPos_ = world;
  }
  moved();
}

void Object::setRotation(const Quat& world) {
  if (const Object* p = upLive()) {
    // Solves parent times local = world for local, and normalizes so that rounding does not build
    // up.
    localRot_ = glm::normalize(glm::inverse(p->rotation()) * world);
  } else {
    localRot_ = glm::normalize(world);
  }
  moved();
}

Vec3 Object::eulerAngles() const { return toEuler(rotation()); }

Component* Object::findByClass(std::string_view className) const {
  // The first match in attachment order wins, enabled or not.
  for (auto& c : components_)
    if (c->info().name == className) return c.get();
  return nullptr;
}

// On an active object, onCreate and onEnable can run before this returns.
void Object::attach(std::unique_ptr<Component> c) { engine_.attachComponent(*this, std::move(c)); }

}  // namespace engine
