// A component that writes what happens to it into a shared journal, for the engine's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour<Probe> {
 public:
  static void describe(engine::ClassBuilder<Probe>& c) {
    c.name("Probe");
    c.op("ping", &Probe::ping);
    c.op("boom", &Probe::boom);
    c.op("add", &Probe::add);
    c.op("again", &Probe::again);
    c.field("target", &Probe::target);
    c.field("items", &Probe::items);
    c.value("hits", &Probe::hits);
  }

  Probe(std::string name, Journal* journal, bool frames = true)
      : name_(std::move(name)), j_(journal), frames_(frames) {}

  void ping() {
    ++hits;
    note("ping");
  }
  // A failing step after a done one: the done one stays.
  void boom() {
    ++hits;
    note("boom");
    target->setActive(false);  // faults when target is empty
    note("after boom");
  }
  // Schedules a ping with no delay from inside a delayed call.
  void again() {
    ++hits;
    invoke("ping", 0);
  }
  void add(int32_t n) {
    hits += n;
    note("add " + std::to_string(n));
  }

  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFixedUpdate(double) override {
    if (frames_) note("fixed");
  }
  void onUpdate() override {
    if (frames_) note("update");
    if (onUpdateDo) onUpdateDo(*this);
  }
  void onLateUpdate() override {
    if (frames_) note("late");
  }
  void onTriggerEnter(engine::Collider& other) override { note("enter " + other.object().tag()); }
  void onTriggerExit(engine::Collider& other) override { note("exit " + other.object().tag()); }
  void onFocus(bool f) override { note(f ? "focus on" : "focus off"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void note(const std::string& what) {
    if (j_) j_->push_back(name_ + ":" + what);
  }

  engine::ObjectRef target;
  std::vector<engine::ObjectRef> items;
  int32_t hits = 0;
  std::function<void(Probe&)> onUpdateDo;

 private:
  std::string name_;
  Journal* j_;
  bool frames_;
};

inline constexpr double kFrame = 1.0 / 60.0;

/// Runs `n` frames of 1/60 s.
inline void frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(kFrame);
}

}  // namespace enginetest
