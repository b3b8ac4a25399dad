// Lifecycle of objects and components: creation, waking and sleeping with their hierarchy, enabling,
// the live lists the frame walks, and destruction.
#include <algorithm>
#include <atomic>
#include <bit>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {
// Generations are unique across every engine of the process, so a handle kept from an earlier
// engine (a test making several in turn) never resolves to an unrelated object of a later one.
// Engines are built on more than one thread (the desktop's early build).
std::atomic<uint32_t> g_generation = 0;
uint32_t freshGeneration() {
  uint32_t g = g_generation.fetch_add(1, std::memory_order_relaxed) + 1;
  if (g == 0) g = g_generation.fetch_add(1, std::memory_order_relaxed) + 1;  // 0 is the empty handle
  return g;
}
}  // namespace

ObjectRef Engine::createObject(std::string name, ObjectRef parent) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objects_.size());
    objects_.push_back({nullptr, freshGeneration()});
  }
  ObjectRef ref{index, objects_[index].generation, slot_};
  objects_[index].obj = std::make_unique<Object>(*this, ref, std::move(name));
  Object& o = *objects_[index].obj;
  o.scene_ = scenes_->sceneOfNewObjects();
  o.live_ = !scenes_->building();
  if (Object* p = tryGet(parent)) {
    o.parent_ = parent;
    o.up_ = p;
    p->children_.push_back(ref);
  } else {
    rootList_.push_back(ref);
  }
  // Created active under an active parent: nothing to wake until components arrive.
  return ref;
}

std::vector<ObjectRef> Engine::roots() const {
  std::vector<ObjectRef> out;
  for (ObjectRef r : rootList_)
    if (Object* o = tryGet(r); o && o->live_) out.push_back(r);
  return out;
}

std::vector<ObjectRef> Engine::pendingRoots() const {
  std::vector<ObjectRef> out;
  const uint32_t scene = scenes_->pendingScene();
  if (!scene) return out;
  for (ObjectRef r : rootList_)
    if (Object* o = tryGet(r); o && !o->live_ && o->scene_ == scene) out.push_back(r);
  return out;
}

void Engine::attachComponent(Object& o, std::unique_ptr<Component> c) {
  uint32_t index;
  if (!freeComps_.empty()) {
    index = freeComps_.back();
    freeComps_.pop_back();
  } else {
    index = static_cast<uint32_t>(comps_.size());
    comps_.push_back({nullptr, freshGeneration()});
  }
  Component* raw = c.get();
  comps_[index].comp = raw;
  raw->object_ = &o;
  raw->id_ = {index, comps_[index].generation, slot_};
  raw->info_ = &raw->info();
  raw->hooks_ = raw->info_->hooks;
  o.components_.push_back(std::move(c));
  if (o.activeInHierarchy()) {
    raw->awake_ = true;
    ComponentId id = raw->id_;
    guard(raw, "onCreate", [&] { raw->onCreate(); });
    if (tryGet(id) && raw->enabled_ && raw->object_->activeInHierarchy()) enableComponent(*raw);
  }
}

void Engine::hierarchyChanged(Object& o, bool wasActive) {
  const bool now = o.activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    wake(o);
  } else {
    sleep(o);
  }
}

void Engine::wake(Object& o) {
  ObjectRef self = o.ref();
  std::vector<ComponentId> ids;
  for (auto& c : o.components_) ids.push_back(c->id_);
  for (ComponentId id : ids) {
    Component* c = tryGet(id);
    if (!c) continue;
    if (!c->awake_) {
      c->awake_ = true;
      guard(c, "onCreate", [&] { c->onCreate(); });
    }
    c = tryGet(id);
    Object* obj = tryGet(self);
    if (!c || !obj || !obj->activeInHierarchy()) return;
    if (c->enabled_ && !c->enabledState_) enableComponent(*c);
  }
  Object* obj = tryGet(self);
  if (!obj) return;
  std::vector<ObjectRef> kids = obj->children_;
  for (ObjectRef k : kids) {
    Object* ko = tryGet(k);
    obj = tryGet(self);
    if (!obj || !obj->activeInHierarchy()) return;
    if (ko && ko->activeSelf_) wake(*ko);
  }
}

void Engine::sleep(Object& o) {
  ObjectRef self = o.ref();
  std::vector<ObjectRef> kids = o.children_;
  for (ObjectRef k : kids)
    if (Object* ko = tryGet(k); ko && ko->activeSelf_) sleep(*ko);
  Object* obj = tryGet(self);
  if (!obj) return;
  std::vector<ComponentId> ids;
  for (auto& c : obj->components_) ids.push_back(c->id_);
  for (ComponentId id : ids) {
    Component* c = tryGet(id);
    if (!c) continue;
    // Deactivating an object stops the routines of its components (the frame of one that is
    // running right now is freed once it has suspended).
    scheduler_->stopRoutinesOf(id);
    if (c->enabledState_) disableComponent(*c);
  }
}

void Engine::enableComponent(Component& c) {
  if (!c.awake_) {
    c.awake_ = true;
    ComponentId id = c.id_;
    guard(&c, "onCreate", [&] { c.onCreate(); });
    if (!tryGet(id) || !c.enabled_ || !c.object_->activeInHierarchy()) return;
  }
  if (c.enabledState_) return;
  c.enabledState_ = true;
  c.listed_ = true;
  if (!c.inLive_) {
    live_.push_back(&c);
    for (uint32_t bits = c.hooks_ & ((1u << hookLists_.size()) - 1); bits; bits &= bits - 1)
      hookLists_[std::countr_zero(bits)].push_back(&c);
    byClass_[c.info_].push_back(&c);
    c.inLive_ = true;
  }
  if (!c.started_) pendingStart_.push_back(c.id_);
  guard(&c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  c.listed_ = false;
  liveDirty_ = true;
  guard(&c, "onDisable", [&] { c.onDisable(); });
}

void Engine::destroy(ObjectRef obj) {
  if (tryGet(obj)) destroyQueue_.push_back(obj);
}

void Engine::destroy(Component& c) { destroyCompQueue_.push_back(c.id_); }

void Engine::keepAcrossLoads(ObjectRef ref) {
  Object& o = ref.get();
  if (o.parent_.generation) o.setParent({}, true);
  o.persistent_ = true;
  // A survivor of a scene still being built joins the world, and wakes, when that scene does.
  if (o.live_) o.scene_ = 0;
}

void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledState_) disableComponent(c);
  if (c.awake_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
  scheduler_->dropCallsOf(c.id_);  // pending calls die with their component
  c.destroyed_ = true;
  c.listed_ = false;
  liveDirty_ = true;
  CompSlot& s = comps_[c.id_.index];
  s.comp = nullptr;
  s.generation = freshGeneration();
  freeComps_.push_back(c.id_.index);
}

void Engine::destroyNow(Object& o) { destroyTree(o, false, false); }

void Engine::destroyRoots(const std::function<bool(const Object&)>& which) {
  for (ObjectRef r : std::vector<ObjectRef>(rootList_))
    if (Object* o = tryGet(r); o && which(*o)) destroyTree(*o, false, true);
  std::erase_if(rootList_, [this](ObjectRef r) { return !tryGet(r); });
}

// Linear in the objects destroyed: a child of an object going with it is neither put to sleep
// again nor erased from its parent's list (which is dropped whole), and a batch of roots leaves
// the root list in one sweep. Each of those, done per object, made a wide level quadratic.
void Engine::destroyTree(Object& o, bool asleep, bool rootBatch) {
  if (o.destroyed_ || o.tearingDown_) return;
  ObjectRef self = o.ref();
  o.tearingDown_ = true;
  if (!asleep && o.activeInHierarchy()) sleep(o);
  Object* obj = tryGet(self);
  if (!obj) return;
  for (ObjectRef k : std::vector<ObjectRef>(obj->children_))
    if (Object* ko = tryGet(k)) destroyTree(*ko, true, false);
  obj = tryGet(self);
  if (!obj) return;
  for (auto& c : obj->components_) destroyComponentNow(*c);
  obj->destroyed_ = true;
  obj->children_.clear();
  // A hook may have moved the object since its parent started going: then it leaves that list itself.
  if (Object* p = tryGet(obj->parent_)) {
    if (!p->tearingDown_) std::erase(p->children_, self);
  } else if (!rootBatch) {
    std::erase(rootList_, self);
  }
  ObjSlot& s = objects_[self.index];
  graveyard_.push_back(std::move(s.obj));
  s.generation = freshGeneration();
  freeObjects_.push_back(self.index);
}

void Engine::compactLive() {
  if (!liveDirty_) return;
  auto gone = [](const Component* c) { return !c->listed_ || c->destroyed_; };
  for (auto& list : hookLists_) std::erase_if(list, gone);
  for (auto& [info, list] : byClass_) std::erase_if(list, gone);
  for (Component* c : live_)
    if (gone(c)) c->inLive_ = false;
  std::erase_if(live_, gone);
  liveDirty_ = false;
}

void Engine::buryDead() {
  compactLive();
  scheduler_->dropDeadRoutines();
  graveyard_.clear();
  compGraveyard_.clear();
}

const std::vector<Component*>* Engine::liveOfClass(const ClassInfo& ci) const {
  // Asked several times a frame for the same few classes; a class's list, once made, stays where it is.
  auto& kept = classLists_[(reinterpret_cast<uintptr_t>(&ci) / alignof(ClassInfo)) % classLists_.size()];
  if (kept.first == &ci) return kept.second;
  auto it = byClass_.find(&ci);
  if (it == byClass_.end()) return nullptr;
  kept = {&ci, &it->second};
  return &it->second;
}

Component* Engine::findComponent(std::string_view className) const {
  std::vector<ObjectRef> stack;
  auto rs = roots();
  for (auto it = rs.rbegin(); it != rs.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Object* o = tryGet(stack.back());
    stack.pop_back();
    if (!o) continue;
    for (auto& c : o->components_)
      if (c->enabledState_ && c->info().name == className) return c.get();
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

std::vector<Component*> Engine::liveComponentsAll() const {
  std::vector<Component*> out;
  for (Component* c : live_)
    if (c->listed_) out.push_back(c);
  return out;
}

}  // namespace engine
