/*
 * Builds scenes beside the running one and swaps them in. A request runs the registered builder,
 * whose steps wait in the single pending scene; a newer request discards that scene. Steps run one
 * per buildNextStep call for an asynchronous load, and whatever is left runs at activation. What
 * they create carries the pending scene's id and stays not live until activatePending has unloaded
 * the old scene.
 */
#include "platform/engine/scene_loader.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}
}  // namespace

void SceneLoader::add(const std::vector<std::string>& names, const SceneBuilder& builder) {
  for (auto& n : names) scenes_.push_back({lower(n), builder});
}

// Names are stored in lower case, so only the query is folded here. Of duplicate names, the first
// registered wins.
const SceneBuilder* SceneLoader::find(std::string_view name) const {
  const std::string l = lower(name);
  for (auto& s : scenes_)
    if (s.first == l) return &s.second;
  return nullptr;
}

bool SceneLoader::has(std::string_view name) const { return find(name) != nullptr; }

SceneLoader::PendingScene& SceneLoader::begin(std::string_view name) {
  const SceneBuilder* b = find(name);
  if (!b) throw EngineFault("no scene named '" + std::string(name) + "'");
  // Comes after the name check, so an unknown name throws and leaves the earlier pending load
  // untouched.
  discardPending();
  pending_ = std::make_unique<PendingScene>();
  pending_->name = std::string(name);
  pending_->id = nextSceneId_++;
  SceneBuild build(engine_);
  (*b)(build);
  pending_->steps = std::move(build.steps);
  return *pending_;
}

void SceneLoader::load(std::string_view name) { begin(name).sync = true; }

// If a later request replaces this scene, the returned operation stays with its caller and isDone
// remains false.
std::shared_ptr<LoadOperation> SceneLoader::loadAsync(std::string_view name) {
  PendingScene& p = begin(name);
  p.op = std::make_shared<LoadOperation>();
  p.op->scene = p.name;
  return p.op;
}

void SceneLoader::loadNow(std::string_view name) {
  load(name);
  activatePending();
}

void SceneLoader::discardPending() {
  if (!pending_) return;
  const uint32_t id = pending_->id;
  engine_.destroyRoots([id](const Object& o) { return o.scene_ == id && !o.live_; });
  pending_.reset();
  activateRequested_ = false;
}

void SceneLoader::runBuildSteps(PendingScene& p, bool all) {
  building_ = p.id;
  while (p.next < p.steps.size()) {
    auto step = std::move(p.steps[p.next++]);
    // A content fault stops the build where it is; the scene comes up with what was made.
    engine_.guard(nullptr, "build " + p.name, step);
    // The step may have asked for another scene and so freed p; leave without reading it.
    if (!all) break;
  }
  building_ = 0;
}

void SceneLoader::unloadCurrent() {
  // Spares persistent objects and those of the new scene, which are not live yet.
  engine_.destroyRoots([](const Object& o) { return o.live_ && !o.persistent_; });
  // Delayed calls of the old scene die with it.
  engine_.scheduler_->dropDeadCalls();
  engine_.buryDead();
}

void SceneLoader::activatePending() {
  // Taken out of pending_ first, so a step that requests another scene cannot free the one being
  // activated.
  std::unique_ptr<PendingScene> p = std::move(pending_);
  activateRequested_ = false;
  runBuildSteps(*p, true);
  unloadCurrent();
  sceneId_ = p->id;
  sceneName_ = p->name;
  // The whole scene goes live before the first object wakes.
  for (auto& slot : engine_.objects_)
    if (slot.obj && !slot.obj->destroyed_ && slot.obj->scene_ == p->id) slot.obj->live_ = true;
  std::vector<ObjectRef> newRoots;
  for (ObjectRef r : engine_.rootList_)
    if (Object* o = engine_.tryGet(r); o && o->scene_ == p->id) newRoots.push_back(r);
  for (ObjectRef r : newRoots)
    if (Object* o = engine_.tryGet(r); o && o->activeSelf_) engine_.wake(*o);
  if (p->op) {
    p->op->progress = 1.0f;
    p->op->isDone = true;
  }
}

void SceneLoader::activateIfReady() {
  if (pending_ && (pending_->sync || activateRequested_)) activatePending();
}

void SceneLoader::buildNextStep() {
  if (!pending_ || pending_->sync) return;
  // Known by its id, not its address: a step that asks for another scene frees this one, and the
  // next may be made at the same address.
  const uint32_t id = pending_->id;
  if (pending_->next < pending_->steps.size()) runBuildSteps(*pending_, false);
  if (!pending_ || pending_->id != id) return;  // the step asked for another scene
  PendingScene& p = *pending_;
  // With 4 of 10 steps run, progress is 0.9 * 0.4 = 0.36; a scene without steps counts as built.
  const float built = p.steps.empty() ? 1.0f : static_cast<float>(p.next) / static_cast<float>(p.steps.size());
  p.op->progress = 0.9f * built;
  if (p.next >= p.steps.size() && p.op->allowSceneActivation) activateRequested_ = true;
}

}  // namespace engine
