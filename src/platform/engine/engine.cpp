#include "platform/engine/engine.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/physics.h"
#include "platform/engine/ui.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

constexpr double kTimeEpsilon = 1e-9;

// Generations are unique across every engine of the process, so a handle kept from an earlier
// engine (a test making several in turn) never resolves to an unrelated object of a later one.
uint32_t g_generation = 0;
uint32_t freshGeneration() {
  if (++g_generation == 0) ++g_generation;  // 0 is the empty handle
  return g_generation;
}
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine() : ui_(std::make_unique<Ui>(*this)), physics_(std::make_unique<Physics>(*this)) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  for (ObjectRef r : std::vector<ObjectRef>(rootList_))
    if (Object* o = tryGet(r)) destroyNow(*o);
  for (auto& rr : routines_)
    if (rr.handle) rr.handle.destroy();
  routines_.clear();
  buryDead();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) throw EngineFault("no engine");
  return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

Store& Engine::store() { return store_ ? *store_ : fallbackStore_; }

// ---- Objects and components ----

ObjectRef Engine::createObject(std::string name, ObjectRef parent) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objects_.size());
    objects_.push_back({nullptr, freshGeneration()});
  }
  ObjectRef ref{index, objects_[index].generation};
  objects_[index].obj = std::make_unique<Object>(*this, ref, std::move(name));
  Object& o = *objects_[index].obj;
  o.scene_ = buildingScene_ ? buildingScene_ : sceneId_;
  o.live_ = buildingScene_ == 0;
  if (Object* p = tryGet(parent)) {
    o.parent_ = parent;
    p->children_.push_back(ref);
  } else {
    rootList_.push_back(ref);
  }
  // Created active under an active parent: nothing to wake until components arrive.
  return ref;
}

Object* Engine::tryGet(ObjectRef r) const {
  if (r.generation == 0 || r.index >= objects_.size()) return nullptr;
  const ObjSlot& s = objects_[r.index];
  if (s.generation != r.generation || !s.obj || s.obj->destroyed_) return nullptr;
  return s.obj.get();
}

Component* Engine::tryGet(ComponentId id) const {
  if (id.generation == 0 || id.index >= comps_.size()) return nullptr;
  const CompSlot& s = comps_[id.index];
  if (s.generation != id.generation || !s.comp || s.comp->destroyed_) return nullptr;
  return s.comp;
}

std::vector<ObjectRef> Engine::roots() const {
  std::vector<ObjectRef> out;
  for (ObjectRef r : rootList_)
    if (Object* o = tryGet(r); o && o->live_) out.push_back(r);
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
  raw->id_ = {index, comps_[index].generation};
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
    for (auto& r : routines_)
      if (r.owner == id && r.handle) r.killed = true;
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
  c.destroyed_ = true;
  c.listed_ = false;
  liveDirty_ = true;
  CompSlot& s = comps_[c.id_.index];
  s.comp = nullptr;
  s.generation = freshGeneration();
  freeComps_.push_back(c.id_.index);
}

void Engine::destroyNow(Object& o) {
  if (o.destroyed_) return;
  ObjectRef self = o.ref();
  if (o.activeInHierarchy()) sleep(o);
  Object* obj = tryGet(self);
  if (!obj) return;
  for (ObjectRef k : std::vector<ObjectRef>(obj->children_))
    if (Object* ko = tryGet(k)) destroyNow(*ko);
  obj = tryGet(self);
  if (!obj) return;
  for (auto& c : obj->components_) destroyComponentNow(*c);
  obj->destroyed_ = true;
  if (Object* p = tryGet(obj->parent_)) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), self), ch.end());
  } else {
    rootList_.erase(std::remove(rootList_.begin(), rootList_.end(), self), rootList_.end());
  }
  ObjSlot& s = objects_[self.index];
  graveyard_.push_back(std::move(s.obj));
  s.generation = freshGeneration();
  freeObjects_.push_back(self.index);
}

void Engine::compactLive() {
  if (!liveDirty_) return;
  std::vector<Component*> keep;
  keep.reserve(live_.size());
  for (Component* c : live_) {
    if (c->listed_ && !c->destroyed_) {
      keep.push_back(c);
    } else {
      c->inLive_ = false;
    }
  }
  live_.swap(keep);
  liveDirty_ = false;
}

void Engine::buryDead() {
  compactLive();
  // Pending work of the dead is dropped, never run on freed memory.
  for (auto& r : routines_)
    if (r.handle && (r.killed || !tryGet(r.owner))) {
      r.handle.destroy();
      r.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.handle; }),
                  routines_.end());
  graveyard_.clear();
  compGraveyard_.clear();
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

// ---- Delayed calls and routines ----

void Engine::invoke(Component& c, std::string op, double delay, double interval) {
  invokes_.push_back({c.id_, std::move(op), time_.now + std::max(0.0, delay), interval, invokeSeq_++});
}

void Engine::cancelInvoke(Component& c, std::string_view op) {
  for (auto& i : invokes_)
    if (i.target == c.id_ && i.op == op) i.cancelled = true;
}

bool Engine::isInvoking(const Component& c, std::string_view op) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.target == c.id_ && i.op == op) return true;
  return false;
}

void Engine::startRoutine(Component& c, std::string name, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  routines_.push_back({c.id_, std::move(name), h, 0, time_.frame});
  resumeRoutine(routines_.size() - 1);
}

void Engine::resumeRoutine(size_t i) {
  Routine::Handle h = routines_[i].handle;
  ComponentId owner = routines_[i].owner;
  std::string name = routines_[i].name;
  h.resume();
  // The routine may have started others: routines_ may have grown.
  auto& p = h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      logFault(tryGet(owner), name, e.what());
    } catch (...) {
      logFault(tryGet(owner), name, "unknown failure");
    }
  }
  if (p.error || h.done() || routines_[i].killed) {
    h.destroy();
    if (routines_[i].handle == h) routines_[i].handle = {};
    return;
  }
  routines_[i].resumeAt = time_.now + p.seconds;
  routines_[i].frameStarted = time_.frame;
}

// ---- Scenes ----

void Engine::addScene(const std::vector<std::string>& names, SceneBuilder builder) {
  for (auto& n : names) scenes_.push_back({lower(n), builder});
}

bool Engine::hasScene(std::string_view name) const {
  const std::string l = lower(name);
  for (auto& s : scenes_)
    if (s.first == l) return true;
  return false;
}

namespace {
const SceneBuilder* findScene(const std::vector<std::pair<std::string, SceneBuilder>>& scenes, std::string_view name) {
  const std::string l = lower(name);
  for (auto& s : scenes)
    if (s.first == l) return &s.second;
  return nullptr;
}
}  // namespace

void Engine::discardPending() {
  if (!pending_) return;
  const uint32_t id = pending_->id;
  for (ObjectRef r : std::vector<ObjectRef>(rootList_))
    if (Object* o = tryGet(r); o && o->scene_ == id && !o->live_) destroyNow(*o);
  pending_.reset();
  activateRequested_ = false;
}

void Engine::loadScene(std::string_view name) {
  const SceneBuilder* b = findScene(scenes_, name);
  if (!b) throw EngineFault("no scene named '" + std::string(name) + "'");
  discardPending();
  pending_ = std::make_unique<PendingScene>();
  pending_->name = std::string(name);
  pending_->id = nextSceneId_++;
  pending_->sync = true;
  SceneBuild build;
  (*b)(build);
  pending_->steps = std::move(build.steps);
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(std::string_view name) {
  const SceneBuilder* b = findScene(scenes_, name);
  if (!b) throw EngineFault("no scene named '" + std::string(name) + "'");
  discardPending();
  pending_ = std::make_unique<PendingScene>();
  pending_->name = std::string(name);
  pending_->id = nextSceneId_++;
  pending_->op = std::make_shared<LoadOperation>();
  pending_->op->scene = pending_->name;
  SceneBuild build;
  (*b)(build);
  pending_->steps = std::move(build.steps);
  return pending_->op;
}

void Engine::runBuildSteps(PendingScene& p, bool all) {
  buildingScene_ = p.id;
  while (p.next < p.steps.size()) {
    auto step = std::move(p.steps[p.next++]);
    // A content fault stops the build where it is; the scene comes up with what was made.
    guard(nullptr, "build " + p.name, step);
    if (!all) break;
  }
  buildingScene_ = 0;
}

void Engine::unloadCurrentScene() {
  for (ObjectRef r : std::vector<ObjectRef>(rootList_))
    if (Object* o = tryGet(r); o && o->live_ && !o->persistent_) destroyNow(*o);
  // Delayed calls of the old scene die with it.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [&](auto& i) { return !tryGet(i.target); }),
                 invokes_.end());
  buryDead();
}

void Engine::activatePending() {
  std::unique_ptr<PendingScene> p = std::move(pending_);
  activateRequested_ = false;
  runBuildSteps(*p, true);
  unloadCurrentScene();
  sceneId_ = p->id;
  sceneName_ = p->name;
  std::vector<ObjectRef> newRoots;
  for (auto& slot : objects_)
    if (slot.obj && !slot.obj->destroyed_ && slot.obj->scene_ == p->id) slot.obj->live_ = true;
  for (ObjectRef r : rootList_)
    if (Object* o = tryGet(r); o && o->scene_ == p->id) newRoots.push_back(r);
  for (ObjectRef r : newRoots)
    if (Object* o = tryGet(r); o && o->activeSelf_) wake(*o);
  if (p->op) {
    p->op->progress = 1.0f;
    p->op->isDone = true;
  }
}

void Engine::loadSceneNow(std::string_view name) {
  loadScene(name);
  activatePending();
}

// ---- Focus ----

void Engine::setFocus(bool hasFocus) { focusEvents_.push_back(hasFocus); }

// ---- Faults ----

bool Engine::guard(const Component* c, std::string_view op, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    logFault(c, op, e.what());
  }
  return false;
}

void Engine::logFault(const Component* c, std::string_view op, std::string_view what) {
  std::string who = c ? c->className() : std::string("engine");
  app_.log.write("fault: " + who + "." + std::string(op) + ": " + std::string(what));
}

// ---- The frame ----

const std::vector<std::string>& Engine::frameSteps() {
  static const std::vector<std::string> steps{
      "platform events", "scene activation", "start", "fixed steps", "update", "timers and routines",
      "late update",     "loading",          "draw",  "end of frame", "destroy"};
  return steps;
}

void Engine::frame(double realDt) {
  time_.unscaledDelta = realDt;
  time_.unscaledNow += realDt;
  time_.delta = realDt * time_.scale;
  time_.now += time_.delta;
  ++time_.frame;
  auto done = [&](const char* step) {
    if (onStep) onStep(step);
  };
  // Input, focus and events handed over from other threads come first: everything after sees them.
  stepPlatformEvents();
  done("platform events");
  // A scene whose load finished replaces the current one before anything of this frame runs on it.
  stepSceneActivation();
  done("scene activation");
  // Components enabled since the last frame start before their first update.
  stepStart();
  done("start");
  // The rail simulation and trigger contacts run in fixed steps of game time.
  stepFixed();
  done("fixed steps");
  stepUpdate();
  done("update");
  // Delayed calls and routines see this frame's updates.
  stepTimers();
  done("timers and routines");
  // Cameras follow what moved this frame.
  stepLateUpdate();
  done("late update");
  stepLoading();
  done("loading");
  stepDraw();
  done("draw");
  stepEndOfFrame();
  done("end of frame");
  // Last, because any step may destroy something.
  stepDestroy();
  done("destroy");
  input_.endFrame();
}

void Engine::stepPlatformEvents() {
  for (auto& src : eventSources_) guard(nullptr, "platform events", src);
  std::vector<bool> focus;
  focus.swap(focusEvents_);
  for (bool f : focus) {
    focus_ = f;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c->listed_ && (c->hooks_ & kHookFocus)) guard(c, "onFocus", [&] { c->onFocus(f); });
    }
  }
  ui_->processPointer(input_);
}

void Engine::stepSceneActivation() {
  if (pending_ && (pending_->sync || activateRequested_)) activatePending();
}

void Engine::stepStart() {
  std::vector<ComponentId> starting;
  starting.swap(pendingStart_);
  for (ComponentId id : starting) {
    Component* c = tryGet(id);
    if (!c || c->started_) continue;
    if (!c->enabledState_) {
      pendingStart_.push_back(id);  // starts when it is next enabled
      continue;
    }
    c->started_ = true;
    guard(c, "onStart", [&] { c->onStart(); });
  }
}

void Engine::stepFixed() {
  fixedAccumulator_ += time_.delta;
  int steps = 0;
  while (fixedAccumulator_ >= Time::kFixedStep - kTimeEpsilon) {
    fixedAccumulator_ -= Time::kFixedStep;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall is dropped, not replayed
      break;
    }
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c->listed_ && c->started_ && (c->hooks_ & kHookFixedUpdate)) guard(c, "onFixedUpdate", [&] { c->onFixedUpdate(Time::kFixedStep); });
    }
    physics_->step();
  }
}

void Engine::stepUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c->listed_ && c->started_ && (c->hooks_ & kHookUpdate)) guard(c, "onUpdate", [&] { c->onUpdate(); });
  }
}

void Engine::stepTimers() {
  // Due delayed calls in the order they fall due; calls added now wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= time_.now + kTimeEpsilon) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return invokes_[a].due != invokes_[b].due ? invokes_[a].due < invokes_[b].due : invokes_[a].seq < invokes_[b].seq;
  });
  for (size_t i : due) {
    if (invokes_[i].cancelled) continue;
    Component* c = tryGet(invokes_[i].target);
    if (!c) {
      invokes_[i].cancelled = true;
      continue;
    }
    std::string op = invokes_[i].op;
    if (invokes_[i].interval >= 0) {
      invokes_[i].due += std::max(invokes_[i].interval, 1e-6);  // overshoot carries forward
    } else {
      invokes_[i].cancelled = true;
    }
    guard(c, op, [&] { c->call(op); });
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](auto& i) { return i.cancelled || !tryGet(i.target); }),
                 invokes_.end());

  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& r = routines_[i];
    if (!r.handle) continue;
    if (r.killed || !tryGet(r.owner)) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    const auto kind = r.handle.promise().wait;
    const bool ready = (kind == WaitKind::Seconds && time_.now + kTimeEpsilon >= r.resumeAt) ||
                       (kind == WaitKind::Frame && time_.frame > r.frameStarted) || kind == WaitKind::None;
    if (ready) resumeRoutine(i);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.handle; }),
                  routines_.end());
}

void Engine::stepLateUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c->listed_ && c->started_ && (c->hooks_ & kHookLateUpdate)) guard(c, "onLateUpdate", [&] { c->onLateUpdate(); });
  }
}

void Engine::stepLoading() {
  if (!pending_ || pending_->sync) return;
  PendingScene& p = *pending_;
  if (p.next < p.steps.size()) runBuildSteps(p, false);
  if (!pending_) return;
  const float built = p.steps.empty() ? 1.0f : static_cast<float>(p.next) / static_cast<float>(p.steps.size());
  p.op->progress = 0.9f * built;
  if (p.next >= p.steps.size() && p.op->allowSceneActivation) activateRequested_ = true;
}

void Engine::stepDraw() {
  if (drawHook) guard(nullptr, "draw", drawHook);
  for (const GuiEvent& ev : input_.guiEvents()) {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c->listed_ && c->started_ && (c->hooks_ & kHookGui)) guard(c, "onGui", [&] { c->onGui(ev); });
    }
  }
}

void Engine::stepEndOfFrame() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& r = routines_[i];
    if (!r.handle || r.killed || r.handle.promise().wait != WaitKind::EndOfFrame) continue;
    if (!tryGet(r.owner)) continue;
    resumeRoutine(i);
  }
}

void Engine::stepDestroy() {
  while (!destroyQueue_.empty() || !destroyCompQueue_.empty()) {
    std::vector<ComponentId> comps;
    comps.swap(destroyCompQueue_);
    for (ComponentId id : comps) {
      Component* c = tryGet(id);
      if (!c) continue;
      destroyComponentNow(*c);
      auto& list = c->object_->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          compGraveyard_.push_back(std::move(*it));
          list.erase(it);
          break;
        }
    }
    std::vector<ObjectRef> objs;
    objs.swap(destroyQueue_);
    for (ObjectRef r : objs)
      if (Object* o = tryGet(r)) destroyNow(*o);
  }
  buryDead();
}

}  // namespace engine
