// The engine and its frame; lifecycle.cpp, scheduler.cpp and scene_loader.cpp hold the rest.
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/input_journal.h"
#include "platform/engine/physics.h"
#include "platform/engine/playback.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui.h"

namespace engine {

std::array<std::atomic<Engine*>, Engine::kEngineSlots> Engine::slots_{};

uint32_t Engine::claimSlot(Engine* e) {
  for (uint32_t i = 0; i < kEngineSlots; ++i) {
    Engine* none = nullptr;
    if (slots_[i].compare_exchange_strong(none, e, std::memory_order_acq_rel)) return i + 1;
  }
  throw EngineFault("too many engines at once");
}

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

// The names of the frame's steps, by FrameStep (the tests check the order against these).
constexpr std::array<const char*, 11> kFrameStepNames{
    "platform events", "scene activation", "start", "fixed steps",  "update", "timers and routines",
    "late update",     "loading",          "draw",  "end of frame", "destroy"};
static_assert(kFrameStepNames.size() == static_cast<size_t>(FrameStep::Destroy) + 1);
}  // namespace

// Walks a live list as it was when the walk began; what the hooks add runs from the next frame.
template <class F>
void Engine::walkStarted(const std::vector<Component*>& list, F&& fn) {
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->listed_ && c->started_) fn(*c);
  }
}

Engine::Engine()
    : slot_(claimSlot(this)),
      scheduler_(std::make_unique<Scheduler>(*this)),
      scenes_(std::make_unique<SceneLoader>(*this)),
      ui_(std::make_unique<Ui>(*this)),
      physics_(std::make_unique<Physics>(*this)) {}

Engine::~Engine() {
  play(nullptr);  // a playback hands the engine back what it set aside while everything is still there
  destroyRoots([](const Object&) { return true; });
  scheduler_->destroyAllRoutines();
  buryDead();
  slots_[slot_ - 1].store(nullptr, std::memory_order_release);
}

Store& Engine::store() { return store_ ? *store_ : fallbackStore_; }
Store& Engine::preferences() { return preferences_ ? *preferences_ : fallbackPreferences_; }
Store& Engine::records() { return records_ ? *records_ : fallbackRecords_; }

// ---- Delayed calls and routines ----

void Engine::invoke(Component& c, std::string op, double delay, double interval) {
  scheduler_->invoke(c.id_, std::move(op), time_.now + std::max(0.0, delay), interval);
}

void Engine::cancelInvoke(Component& c, std::string_view op) { scheduler_->cancel(c.id_, op); }

bool Engine::isInvoking(const Component& c, std::string_view op) const { return scheduler_->isInvoking(c.id_, op); }

void Engine::startRoutine(Component& c, std::string name, Routine routine) {
  scheduler_->startRoutine(c.id_, std::move(name), std::move(routine));
}

size_t Engine::pendingInvokes() const { return scheduler_->pendingCalls(); }

size_t Engine::runningRoutines() const { return scheduler_->runningRoutines(); }

// ---- Scenes ----

const std::string& Engine::sceneName() const { return scenes_->sceneName(); }

uint32_t Engine::sceneSerial() const { return scenes_->sceneId(); }

bool Engine::scenePending() const { return scenes_->pendingScene() != 0; }

void Engine::addScene(const std::vector<std::string>& names, const SceneBuilder& builder) {
  scenes_->add(names, builder);
}

bool Engine::hasScene(std::string_view name) const { return scenes_->has(name); }

void Engine::loadScene(std::string_view name) { scenes_->load(name); }

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(std::string_view name) { return scenes_->loadAsync(name); }

void Engine::loadSceneNow(std::string_view name) { scenes_->loadNow(name); }

// ---- Focus and faults ----

void Engine::setFocus(bool hasFocus) {
  // A run played back keeps the focus it was recorded with.
  if (input_.locked()) return;
  if (input_.journal) input_.journal->focus(hasFocus);
  windowFocus_ = hasFocus;
  focusEvents_.push_back(hasFocus && !covered_);
}

void Engine::setCovered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  // Without the window's focus the game has none either way: nothing changes for it.
  if (windowFocus_) focusEvents_.push_back(!covered);
}

void Engine::logFault(const Component* c, std::string_view op, std::string_view what) {
  std::string who = c ? c->className() : std::string("engine");
  app_.log.write("fault: " + who + "." + std::string(op) + ": " + std::string(what));
}

// ---- The frame ----

const std::vector<std::string>& Engine::frameSteps() {
  static const std::vector<std::string> steps(kFrameStepNames.begin(), kFrameStepNames.end());
  return steps;
}

void Engine::stepDone(FrameStep step) {
  if (onStep) onStep(kFrameStepNames[static_cast<size_t>(step)]);
}

void Engine::play(std::unique_ptr<Playback> p) {
  const bool was = playback_ != nullptr;
  playback_ = std::move(p);
  input_.setLocked(playback_ != nullptr);
  // The run laid the UI out for its own screen; the watcher's window has it again.
  if (was && !playback_) ui_->followWindow();
}

void Engine::frame(double realDt) {
  // A run played back sets the frame's length and feeds its inputs before anything else sees them.
  if (playback_) {
    if (const std::optional<double> dt = playback_->frame(realDt))
      realDt = *dt;
    else
      play(nullptr);
  }
  // What was heard since the last frame is this frame's input: a recording closes it here.
  if (input_.journal) input_.journal->frame(realDt);
  time_.unscaledDelta = realDt;
  time_.unscaledNow += realDt;
  time_.delta = realDt * time_.scale;
  time_.now += time_.delta;
  ++time_.frame;
  // The platform's passing notice counts real time: it reads the same paused or not.
  if (app_.noticeSeconds > 0) app_.noticeSeconds = std::max(0.0, app_.noticeSeconds - realDt);
  // Input, focus and events handed over from other threads come first: everything after sees them.
  stepPlatformEvents();
  stepDone(FrameStep::PlatformEvents);
  // A scene whose load finished replaces the current one before anything of this frame runs on it.
  scenes_->activateIfReady();
  stepDone(FrameStep::SceneActivation);
  // Components enabled since the last frame start before their first update.
  stepStart();
  stepDone(FrameStep::Start);
  // The rail simulation and trigger contacts run in fixed steps of game time.
  stepFixed();
  stepDone(FrameStep::FixedSteps);
  stepUpdate();
  stepDone(FrameStep::Update);
  // Delayed calls and routines see this frame's updates.
  stepTimers();
  stepDone(FrameStep::TimersAndRoutines);
  // Cameras follow what moved this frame.
  stepLateUpdate();
  stepDone(FrameStep::LateUpdate);
  scenes_->buildNextStep();
  stepDone(FrameStep::Loading);
  stepDraw();
  stepDone(FrameStep::Draw);
  stepEndOfFrame();
  stepDone(FrameStep::EndOfFrame);
  // Last, because any step may destroy something.
  stepDestroy();
  stepDone(FrameStep::Destroy);
  input_.endFrame();
  if (input_.journal) input_.journal->frameEnd();
  if (playback_) playback_->frameEnd();
}

void Engine::stepPlatformEvents() {
  for (auto& src : eventSources_) guard(nullptr, "platform events", src);
  std::vector<bool> focus;
  focus.swap(focusEvents_);
  for (bool f : focus) {
    focus_ = f;
    const auto& list = withHook(kHookFocus);
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      Component* c = list[i];
      if (c->listed_) guard(c, "onFocus", [&] { c->onFocus(f); });
    }
  }
  // A full-screen ad over the game takes every key and touch: none of it reaches the game.
  input_.setWithheld(covered_);
  if (covered_)
    ui_->cancelPointers();
  else
    ui_->processPointer(input_);
}

void Engine::stepStart() {
  if (pendingStart_.empty()) return;
  // The two lists trade places every frame that has one waiting (a disabled component waits in it
  // frame after frame), each keeping its room.
  std::vector<ComponentId> starting = std::move(startScratch_);
  starting.clear();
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
  starting.clear();
  startScratch_ = std::move(starting);
}

void Engine::stepFixed() {
  fixedAccumulator_ += time_.delta;
  int steps = 0;
  while (fixedAccumulator_ >= Time::kFixedStep - Time::kEpsilon) {
    fixedAccumulator_ -= Time::kFixedStep;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall is dropped, not replayed
      break;
    }
    walkStarted(withHook(kHookFixedUpdate),
                [&](Component& c) { guard(&c, "onFixedUpdate", [&] { c.onFixedUpdate(Time::kFixedStep); }); });
    physics_->step();
  }
}

void Engine::stepUpdate() {
  walkStarted(withHook(kHookUpdate), [&](Component& c) { guard(&c, "onUpdate", [&] { c.onUpdate(); }); });
}

void Engine::stepTimers() {
  scheduler_->runDueCalls(time_.now);
  scheduler_->resumeDueRoutines();
}

void Engine::stepLateUpdate() {
  walkStarted(withHook(kHookLateUpdate), [&](Component& c) { guard(&c, "onLateUpdate", [&] { c.onLateUpdate(); }); });
}

void Engine::stepDraw() {
  if (drawHook) guard(nullptr, "draw", drawHook);
  for (const GuiEvent& ev : input_.guiEvents())
    walkStarted(withHook(kHookGui), [&](Component& c) { guard(&c, "onGui", [&] { c.onGui(ev); }); });
}

void Engine::stepEndOfFrame() { scheduler_->resumeEndOfFrameRoutines(); }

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
