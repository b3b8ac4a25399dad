// The gameplay scene's costs: one frame of the busiest level while the train drives, setting a level up,
// building the whole scene, and the autopilot's pace over all 100 levels.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/headless.h"
#include "content/level_geometry.h"
#include "gameplay/level_manager.h"
#include "platform/adsdk/ad_layout.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace {

app::LaunchOptions headless() {
  app::LaunchOptions o;
  o.headless = true;
  o.temporaryStore = true;
  return o;
}

// The level with the most objects of its own: the longest route with the most signals.
int busiestLevel() {
  int best = 1;
  size_t most = 0;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    const auto& l = content::layoutOf(n);
    const size_t weight = l.pieces.size() + l.zones.size() + 8 * l.signals.size() + l.trees.size();
    if (weight > most) most = weight, best = n;
  }
  return best;
}

void startLevel(app::Game& g, int n) {
  g.store().write(state::kLevelNumber, n);
  g.engine().loadSceneNow("GamePlay");
  for (int i = 0; i < 3; ++i) g.frame(app::kHeadlessFrame);
}

// Engine on and full throttle, through the panel as a player does it.
void drive(app::Game& g) {
  engine::Engine& e = g.engine();
  engine::ObjectRef canvas;
  for (engine::ObjectRef r : e.roots())
    if (r->name() == "Canvas") canvas = r;
  e.ui().click(canvas->findDescendant("EngineButton"));
  e.ui().dragSlider(canvas->findDescendant("Throttle"), 1);
}

void BM_FrameOfBusiestLevel(benchmark::State& st) {
  app::Game g(headless());
  const int n = busiestLevel();
  startLevel(g, n);
  drive(g);
  long frames = 0;
  for (auto _ : st) {
    g.frame(app::kHeadlessFrame);
    // Every 40 s of driving the level starts again, so the train is always on its way.
    if (++frames % 2400 == 0) {
      st.PauseTiming();
      startLevel(g, n);
      drive(g);
      st.ResumeTiming();
    }
  }
  st.SetLabel("level " + std::to_string(n));
}
BENCHMARK(BM_FrameOfBusiestLevel)->Unit(benchmark::kMicrosecond);

// Set-up alone: the built scene goes live, the level is shown, the train placed, the environment on.
void BM_LevelSetUp(benchmark::State& st) {
  app::Game g(headless());
  const int n = busiestLevel();
  g.store().write(state::kLevelNumber, n);
  for (auto _ : st) {
    st.PauseTiming();
    auto op = g.engine().loadSceneAsync("GamePlay");
    op->allowSceneActivation = false;
    while (op->progress < 0.9f) g.frame(app::kHeadlessFrame);
    st.ResumeTiming();
    op->allowSceneActivation = true;
    // Activation, scene start, then the 0.01 s environment step.
    while (!op->isDone) g.frame(app::kHeadlessFrame);
    g.frame(app::kHeadlessFrame);
    g.frame(app::kHeadlessFrame);
  }
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond);

void BM_BuildGameplayScene(benchmark::State& st) {
  app::Game g(headless());
  g.store().write(state::kLevelNumber, 1);
  content::layoutOf(1);  // level files read and laid out once per process, as the game does at launch
  for (auto _ : st) g.engine().loadSceneNow("GamePlay");
}
BENCHMARK(BM_BuildGameplayScene)->Unit(benchmark::kMillisecond);

void BM_AutopilotAllLevels(benchmark::State& st) {
  app::AutopilotOptions o;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) o.levels.push_back(n);
  o.quiet = true;
  long long frames = 0;
  for (auto _ : st) {
    std::vector<app::LevelResult> results;
    if (app::runAutopilot(headless(), o, &results) != 0) st.SkipWithError("a level did not finish");
    for (auto& r : results) frames += r.frames;
  }
  st.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

// What the painter asks of the layout every frame: every widget's rect of the driving panel, on a
// phone, without ads (0) and with the most banners shown at once over controls (1), which the layout
// moves the panel's pieces clear of.
void BM_HudLayout(benchmark::State& st) {
  app::Game g(headless());
  startLevel(g, 1);
  engine::Ui& ui = g.engine().ui();
  ui.setScreen({{844, 390}, 3, true, {47, 0, 47, 21}});
  std::vector<engine::Rect> ads;
  if (st.range(0)) {
    using adsdk::AdPosition;
    for (AdPosition at : {AdPosition::TopLeft, AdPosition::TopRight, AdPosition::BottomLeft})
      ads.push_back(adsdk::bannerRect(at, adsdk::kStandardBanner, ui));
    ads.push_back(adsdk::bannerRect(AdPosition::BottomRight, adsdk::kMediumRectangle, ui));
  }
  ui.setKeepClear([ads] { return ads; });
  size_t rects = 0;
  for (auto _ : st) {
    const engine::Ui::Batch batch(ui);  // as the painter draws a frame
    for (engine::ObjectRef r : ui.drawList()) {
      benchmark::DoNotOptimize(ui.rectOf(*r));
      ++rects;
    }
  }
  st.counters["rects"] = benchmark::Counter(static_cast<double>(rects), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
