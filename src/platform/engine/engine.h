// The engine: owns scene objects and components, time, delayed calls, routines, scenes and the frame.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/app_services.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/store.h"
#include "platform/engine/strings.h"

namespace engine {

class Ui;
class Physics;
class Playback;
class Routine;
class Scheduler;
class SceneLoader;
class SceneBuild;
struct LoadOperation;
/// Builds a scene: adds its steps to the build (platform/engine/scene_loader.h).
using SceneBuilder = std::function<void(SceneBuild&)>;

/// Game time = real time × global time scale. Nothing in the simulation reads the wall clock.
struct Time {
  double scale = 1.0;
  double now = 0;          // game seconds since launch
  double delta = 0;        // game seconds of this frame
  double unscaledNow = 0;  // real seconds fed by the loop
  double unscaledDelta = 0;
  uint64_t frame = 0;
  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr double kEpsilon = 1e-9;  // due times this close to now count as reached
};

/// Global audio state; sound objects play while active, the output backend mixes them.
struct AudioState {
  float volume = 1.0f;
  bool paused = false;
};

/// The steps of a frame, in the order they run.
enum class FrameStep : uint8_t {
  PlatformEvents,
  SceneActivation,
  Start,
  FixedSteps,
  Update,
  TimersAndRoutines,
  LateUpdate,
  Loading,
  Draw,
  EndOfFrame,
  Destroy,
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine whose handles carry `slot`, or nullptr (a handle kept past its engine).
  static Engine* ofSlot(uint32_t slot);
  /// The slot this engine's handles carry: ofSlot(slot()) is this engine while it lives.
  uint32_t slot() const { return slot_; }

  // Objects.
  /// A new object, active, at the root; part of the scene being built or the current one.
  ObjectRef createObject(std::string name, ObjectRef parent = {});
  /// Marks the object (and its children) for destruction at the end of the frame.
  void destroy(ObjectRef obj);
  /// Destroys a single component at the end of the frame.
  void destroy(Component& c);
  /// Keeps a root object (moved to the root if needed) across scene loads.
  void keepAcrossLoads(ObjectRef obj);
  // Inline below: handles are looked up many times a frame (every parent of every world pose).
  Object* tryGet(ObjectRef r) const;
  Component* tryGet(ComponentId id) const;
  /// Root objects of the live world, in creation order (persistent ones included).
  std::vector<ObjectRef> roots() const;
  /// Root objects of the scene an asynchronous load is building, not yet in the world (tools, tests).
  std::vector<ObjectRef> pendingRoots() const;

  /// The first live, enabled component of the class named `className` (persistent objects included).
  Component* findComponent(std::string_view className) const;
  /// Every live, enabled component of T.
  template <class T>
  std::vector<T*> liveComponents() const {
    std::vector<T*> out;
    if (const auto* list = liveOfClass(classInfo<T>()))
      for (Component* c : *list)
        if (c->listed_) out.push_back(static_cast<T*>(c));
    return out;
  }
  /// Calls `fn(T&)` for every live, enabled component of T without building a list (per-frame readers
  /// such as the renderer); `fn` must not create or destroy components.
  template <class T, class F>
  void forEachLive(F&& fn) const {
    if (const auto* list = liveOfClass(classInfo<T>()))
      for (Component* c : *list)
        if (c->listed_) fn(*static_cast<T*>(c));
  }
  /// Every live, enabled component, in the order the engine updates them.
  std::vector<Component*> liveComponentsAll() const;

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Game time the fixed steps have not taken yet; a replay starts from the one recorded.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
  AudioState& audio() { return audio_; }
  Input& input() { return input_; }
  AppServices& app() { return app_; }
  Ui& ui() { return *ui_; }
  /// The texts in the language chosen.
  Strings& strings() { return strings_; }
  Physics& physics() { return *physics_; }
  /// The player's progress.
  Store& store();
  void setStore(Store* s) { store_ = s; }
  /// The device's settings (vibration and the like), kept apart from progress.
  Store& preferences();
  void setPreferences(Store* s) { preferences_ = s; }
  /// The player's bests (stars, times), kept apart from progress.
  Store& records();
  void setRecords(Store* s) { records_ = s; }

  // Delayed calls and routines (Component's helpers forward here).
  void invoke(Component& c, std::string op, double delay, double interval = -1);
  void cancelInvoke(Component& c, std::string_view op);
  bool isInvoking(const Component& c, std::string_view op) const;
  size_t pendingInvokes() const;
  void startRoutine(Component& c, std::string name, Routine routine);
  size_t runningRoutines() const;

  // Scenes.
  /// Registers a scene under each of `names`; lookups ignore letter case.
  void addScene(const std::vector<std::string>& names, const SceneBuilder& builder);
  bool hasScene(std::string_view name) const;
  /// Loads a scene in place of the current one at the start of the next frame.
  void loadScene(std::string_view name);
  /// Starts building a scene across frames; faults when no scene has that name.
  std::shared_ptr<LoadOperation> loadSceneAsync(std::string_view name);
  /// The name of the current scene, as it was asked for.
  const std::string& sceneName() const;
  /// Changes whenever another scene (or the same one again) is activated.
  uint32_t sceneSerial() const;
  /// Whether a scene waits to be activated (a load asked for, its build running or done).
  bool scenePending() const;
  /// Builds and starts a scene at once (launch and tests).
  void loadSceneNow(std::string_view name);

  // Focus and platform events.
  void setFocus(bool hasFocus);
  /// A full-screen overlay of the platform (an interstitial ad) takes the focus as another app would:
  /// while it covers the game, the game has no focus whatever the window says, and gets it back when
  /// it goes (if the window still has it).
  void setCovered(bool covered);
  bool covered() const { return covered_; }
  /// The window's own focus, whatever covers it.
  bool windowFocus() const { return windowFocus_; }
  bool hasFocus() const { return focus_; }
  /// Runs at the start of every frame before anything else (e.g. events handed over from other threads).
  void addEventSource(std::function<void()> fn) { eventSources_.push_back(std::move(fn)); }
  /// Called in the draw step of each frame.
  std::function<void()> drawHook;

  /// One frame of `realDt` real seconds. The order of its steps is the engine's contract.
  void frame(double realDt);

  /// Plays `p` from the next frame on, in place of the front-end's input and frame lengths.
  void play(std::unique_ptr<Playback> p);
  bool playing() const { return playback_ != nullptr; }

  /// Runs `fn`, the `op` of component `c` (or a system when c is null): a fault ends it and is logged once.
  template <class F>
  bool guard(const Component* c, std::string_view op, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      logFault(c, op, e.what());
    }
    return false;
  }
  /// Writes one fault line naming the class and operation.
  void logFault(const Component* c, std::string_view op, std::string_view what);

  /// Steps of the frame, in order, as names (the tests check the order).
  static const std::vector<std::string>& frameSteps();
  /// Called after each step of the frame with its name (tests).
  std::function<void(const std::string&)> onStep;

 private:
  friend class Object;
  friend class Component;
  friend class Physics;
  friend class SceneLoader;

  struct ObjSlot {
    std::unique_ptr<Object> obj;
    uint32_t generation = 1;
  };
  struct CompSlot {
    Component* comp = nullptr;
    uint32_t generation = 1;
  };

  // Lifecycle plumbing.
  void attachComponent(Object& o, std::unique_ptr<Component> c);
  void hierarchyChanged(Object& root, bool wasActive);
  void wake(Object& o);
  void sleep(Object& o);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void destroyNow(Object& o);
  void destroyTree(Object& o, bool asleep, bool rootBatch);
  /// Destroys the roots `which` picks in one sweep over the root list (scene unloads, shutdown).
  void destroyRoots(const std::function<bool(const Object&)>& which);
  void destroyComponentNow(Component& c);
  void compactLive();
  void buryDead();
  const std::vector<Component*>* liveOfClass(const ClassInfo& ci) const;
  /// The live list of the components whose class has `hook`.
  const std::vector<Component*>& withHook(HookBits hook) const { return hookLists_[std::countr_zero(uint32_t{hook})]; }

  // Steps of the frame.
  void stepPlatformEvents();
  void stepStart();
  void stepFixed();
  void stepUpdate();
  void stepTimers();
  void stepLateUpdate();
  void stepDraw();
  void stepEndOfFrame();
  void stepDestroy();
  void stepDone(FrameStep step);
  template <class F>
  void walkStarted(const std::vector<Component*>& list, F&& fn);

  // The live engines, by the slot their handles carry. A handle names its engine; this table only tells
  // whether that engine is still there, so a handle kept past its engine resolves to nothing. Engines
  // are made and destroyed on any thread (the desktop builds its game on one of its own).
  static constexpr uint32_t kEngineSlots = 256;
  static std::array<std::atomic<Engine*>, kEngineSlots> slots_;
  static uint32_t claimSlot(Engine* e);

  uint32_t slot_ = 0;  // what this engine's handles carry to find it; claimed first
  std::vector<ObjSlot> objects_;
  std::vector<ObjectRef> rootList_;                 // root objects in creation order
  std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed, freed once no list points at them
  std::vector<std::unique_ptr<Component>> compGraveyard_;
  std::vector<uint32_t> freeObjects_;
  std::vector<CompSlot> comps_;
  std::vector<uint32_t> freeComps_;
  // Enabled components in the order they were enabled, as a whole, per per-frame hook and per class,
  // so a step visits only those with its hook. Disabled ones stay, unlisted, until compacted: a walk
  // is a snapshot of the list's length, and what a step adds runs from the next frame.
  std::vector<Component*> live_;
  std::array<std::vector<Component*>, std::bit_width(uint32_t{kHookFocus})> hookLists_;
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;
  mutable std::array<std::pair<const ClassInfo*, const std::vector<Component*>*>, 16> classLists_{};
  bool liveDirty_ = false;
  std::vector<ComponentId> pendingStart_;
  std::vector<ComponentId> startScratch_;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<ComponentId> destroyCompQueue_;

  // Held apart so that users of the engine need not see how calls and scene loads are kept.
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneLoader> scenes_;

  bool focus_ = true;
  bool windowFocus_ = true;
  bool covered_ = false;
  std::vector<bool> focusEvents_;
  std::unique_ptr<Playback> playback_;
  std::vector<std::function<void()>> eventSources_;
  double fixedAccumulator_ = 0;

  Time time_;
  AudioState audio_;
  Input input_;
  AppServices app_;
  Strings strings_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<Physics> physics_;
  MemoryStore fallbackStore_;
  Store* store_ = nullptr;
  MemoryStore fallbackPreferences_;
  Store* preferences_ = nullptr;
  MemoryStore fallbackRecords_;
  Store* records_ = nullptr;
};

inline Engine* Engine::ofSlot(uint32_t slot) {
  return slot - 1 < kEngineSlots ? slots_[slot - 1].load(std::memory_order_acquire) : nullptr;
}

inline Object* Engine::tryGet(ObjectRef r) const {
  if (r.generation == 0 || r.index >= objects_.size()) return nullptr;
  const ObjSlot& s = objects_[r.index];
  if (s.generation != r.generation || !s.obj || s.obj->destroyed()) return nullptr;
  return s.obj.get();
}

inline Component* Engine::tryGet(ComponentId id) const {
  if (id.generation == 0 || id.index >= comps_.size()) return nullptr;
  const CompSlot& s = comps_[id.index];
  if (s.generation != id.generation || !s.comp || s.comp->destroyed()) return nullptr;
  return s.comp;
}

}  // namespace engine
