// Engine frame cost: an empty scene, a busy one with 1,000 components and 1,000 pending calls, and one
// whose 1,000 repeating timers keep firing (the shape of the Godot 3 peer in ../shared/peers/).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace {

class Spinner : public engine::Behaviour<Spinner> {
 public:
  static void describe(engine::ClassBuilder<Spinner>& c) {
    c.name("Spinner");
    c.op("tick", &Spinner::tick);
  }
  void tick() { ++ticks; }
  void onUpdate() override { angle += 0.5f; }
  void onLateUpdate() override { benchmark::DoNotOptimize(angle); }
  float angle = 0;
  int ticks = 0;
};

constexpr double kFrame = 1.0 / 60.0;

void BM_EmptySceneFrame(benchmark::State& state) {
  engine::Engine e;
  e.addScene({"Empty"}, [](engine::SceneBuild&) {});
  e.loadSceneNow("Empty");
  for (auto _ : state) e.frame(kFrame);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_Frame1000ComponentsAnd1000PendingCalls(benchmark::State& state) {
  engine::Engine e;
  e.addScene({"Busy"}, [](engine::SceneBuild& b) {
    b.step([&en = b.engine()] {
      // 100 parents with 10 children each: 1,000 components spread through a hierarchy.
      for (int p = 0; p < 100; ++p) {
        engine::ObjectRef parent = en.createObject("group");
        for (int k = 0; k < 10; ++k) en.createObject("spinner", parent)->add<Spinner>();
      }
    });
  });
  e.loadSceneNow("Busy");
  // Pending calls far in the future: the timer step looks at every one each frame.
  for (Spinner* s : e.liveComponents<Spinner>()) s->invoke("tick", 1e9);
  e.frame(kFrame);  // every component started
  for (auto _ : state) e.frame(kFrame);
  state.counters["components"] = static_cast<double>(e.liveComponents<Spinner>().size());
  state.counters["pendingCalls"] = static_cast<double>(e.pendingInvokes());
}
BENCHMARK(BM_Frame1000ComponentsAnd1000PendingCalls)->Unit(benchmark::kMicrosecond);

// A per-frame hook and a published operation for timers to fire, like the peer's worker node.
class Worker : public engine::Behaviour<Worker> {
 public:
  static void describe(engine::ClassBuilder<Worker>& c) {
    c.name("Worker");
    c.op("tick", &Worker::tick);
  }
  void tick() { ++fired; }
  void onUpdate() override { ++counter; }
  static inline int64_t fired = 0;
  int64_t counter = 0;
};

// 1,000 components with an update hook, 1,000 repeating timers of 0.5 + (i mod 45)/10 s, 5,000 fixed
// frames of 1/60 s: the same work as `godot3-server --path ../shared/peers/godot3-bench1000
// --fixed-fps 60 --frames=5000`, which prints its own µs a frame to set beside ours.
void BM_Frame1000ComponentsAnd1000FiringTimers(benchmark::State& state) {
  engine::Engine e;
  e.addScene({"Timers"}, [](engine::SceneBuild& b) {
    b.step([&en = b.engine()] {
      for (int i = 0; i < 1000; ++i) en.createObject("worker")->add<Worker>();
    });
  });
  e.loadSceneNow("Timers");
  int i = 0;
  for (Worker* w : e.liveComponents<Worker>()) {
    const double interval = 0.5 + static_cast<double>(i++ % 45) / 10.0;
    w->invokeRepeating("tick", interval, interval);
  }
  Worker::fired = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) e.frame(kFrame);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
  state.counters["us_per_frame"] = spent.count() / static_cast<double>(state.iterations());
  state.counters["timers_fired"] = static_cast<double>(Worker::fired);
  state.counters["pendingCalls"] = static_cast<double>(e.pendingInvokes());
}
BENCHMARK(BM_Frame1000ComponentsAnd1000FiringTimers)->Iterations(5000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
