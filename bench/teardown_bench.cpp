// Tearing down scenes of many objects: flat under one parent (a level's track segments), all at
// the top, and one deep chain. Each iteration builds the scene untimed, then times the load of an
// empty scene that replaces it: the teardown must grow linearly with the number of objects.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace {

class Segment : public engine::Behaviour<Segment> {
 public:
  static void describe(engine::ClassBuilder<Segment>& c) { c.name("Segment"); }
  void onUpdate() override { benchmark::DoNotOptimize(this); }
};

enum Shape { kFlat, kRoots, kChain };

void BM_LoadAndTearDown(benchmark::State& state, Shape shape) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  e.addScene({"Empty"}, [](engine::SceneBuild&) {});
  e.addScene({"Many"}, [n, shape](engine::SceneBuild& b) {
    b.step([n, shape, &en = b.engine()] {
      engine::ObjectRef parent = shape == kRoots ? engine::ObjectRef{} : en.createObject("level");
      for (int i = 0; i < n; ++i) {
        engine::ObjectRef o = en.createObject("segment", parent);
        o->add<Segment>();
        if (shape == kChain) parent = o;
      }
    });
  });
  for (auto _ : state) {
    state.PauseTiming();
    e.loadSceneNow("Many");
    e.frame(1.0 / 60);
    state.ResumeTiming();
    e.loadSceneNow("Empty");
  }
  state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_LoadAndTearDown, flat, kFlat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_LoadAndTearDown, roots, kRoots)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_LoadAndTearDown, chain, kChain)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
