// Engine frame cost: an empty scene, and a busy one with 1,000 components and 1,000 pending calls.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"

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
    b.step([] {
      engine::Engine& en = engine::engine();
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

}  // namespace
