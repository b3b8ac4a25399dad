// Scenes: builders registered by name, loads in place of the current scene, builds spread across frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;

/// An asynchronous scene load: progress reaches 0.9 when built; activation waits for the switch.
struct LoadOperation {
  std::string scene;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
};

/// Collects the build steps of a scene; an asynchronous load runs one step a frame.
class SceneBuild {
 public:
  explicit SceneBuild(Engine& e) : engine_(&e) {}
  /// The engine the scene is built in.
  Engine& engine() const { return *engine_; }
  void step(std::function<void()> fn) { steps.push_back(std::move(fn)); }
  std::vector<std::function<void()>> steps;

 private:
  Engine* engine_;
};
using SceneBuilder = std::function<void(SceneBuild&)>;

/// Objects made while a scene is built belong to it and join the world only when it is activated.
class SceneLoader {
 public:
  explicit SceneLoader(Engine& e) : engine_(e) {}

  /// Registers a scene under each of `names`; lookups ignore letter case.
  void add(const std::vector<std::string>& names, const SceneBuilder& builder);
  bool has(std::string_view name) const;
  /// Builds the scene and activates it at the start of the next frame.
  void load(std::string_view name);
  std::shared_ptr<LoadOperation> loadAsync(std::string_view name);
  /// Builds and activates a scene at once.
  void loadNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  uint32_t sceneId() const { return sceneId_; }
  /// The scene a new object belongs to: the one being built, or else the current one.
  uint32_t sceneOfNewObjects() const { return building_ ? building_ : sceneId_; }
  bool building() const { return building_ != 0; }
  /// The id of the scene waiting to be activated, or 0.
  uint32_t pendingScene() const { return pending_ ? pending_->id : 0; }

  // Frame steps.
  /// Replaces the current scene with a pending one that is ready.
  void activateIfReady();
  /// Runs the next build step of an asynchronous load and updates its progress.
  void buildNextStep();

 private:
  struct PendingScene {
    std::string name;
    uint32_t id = 0;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    std::shared_ptr<LoadOperation> op;
    bool sync = false;
  };

  const SceneBuilder* find(std::string_view name) const;
  PendingScene& begin(std::string_view name);
  void discardPending();
  void runBuildSteps(PendingScene& p, bool all);
  void unloadCurrent();
  void activatePending();

  Engine& engine_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;  // lower-case name -> builder
  std::string sceneName_;
  uint32_t sceneId_ = 1;
  uint32_t nextSceneId_ = 2;
  uint32_t building_ = 0;  // scene whose objects are being created while it is built
  std::unique_ptr<PendingScene> pending_;
  bool activateRequested_ = false;
};

}  // namespace engine
