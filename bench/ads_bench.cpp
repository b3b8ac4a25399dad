// Ad SDK costs: a frame with no ad events (what every frame pays for the hand-over), and a frame that
// hands over the worker's answers to N loads, each running one handler.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/adsdk/ad_network.h"
#include "platform/adsdk/interstitial.h"
#include "platform/engine/engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_FrameWithIdleAdNetwork(benchmark::State& state) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  for (auto _ : state) e.frame(kFrame);
}
BENCHMARK(BM_FrameWithIdleAdNetwork);

void BM_FrameHandingOverLoads(benchmark::State& state) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  const auto n = static_cast<size_t>(state.range(0));
  int handled = 0;
  std::vector<std::shared_ptr<adsdk::Interstitial>> ads;
  for (size_t i = 0; i < n; ++i) {
    ads.push_back(adsdk::Interstitial::create("unit"));
    ads.back()->loaded.subscribe({{1, "count"}, [&](const adsdk::AdObject*, const adsdk::EventArgs&) { ++handled; }});
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& ad : ads) ad->load({});
    state.ResumeTiming();
    e.frame(kFrame);  // waits for the worker's answers, then runs every handler
  }
  benchmark::DoNotOptimize(handled);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_FrameHandingOverLoads)->Arg(12)->Arg(1000);

}  // namespace
