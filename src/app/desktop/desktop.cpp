#include "app/desktop/desktop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/desktop/early_game.h"
#include "app/headless.h"
#include "app/scenario_runner.h"
#include "platform/engine/frame_tick.h"
#include "platform/engine/frontend.h"

namespace app {

int runDesktop(const LaunchOptions& opts) {
  std::string error;
  engine::FrontendOptions fo;
  if (opts.screen) fo.width = int(opts.screen->size.x), fo.height = int(opts.screen->size.y);
  // A simulated offline network (--ads offline) stays offline whatever the machine's state.
  fo.followNetwork = opts.network && opts.adsMode != "offline";
  // The game's data and first scene are built while the window opens.
  EarlyGame early(opts);
  fo.displayReady = [&early] { early.start(); };
  fo.renderScale = opts.renderScale.value_or(0);
  auto fe = engine::createDesktopFrontend(fo, error);
  if (!fe) {
    std::fprintf(stderr, "quorvel: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  const std::unique_ptr<Game> game = early.take();
  fe->attach(game->engine());
  auto tick = engine::FrameTick::realTime(*fe, game->engine());
  while (tick.run()) {
  }
  return 0;
}

int runScreenshot(LaunchOptions opts, const std::string& file, double atSeconds,
                  const std::optional<std::string>& scenario, const std::optional<std::string>& replay) {
  // QUORVEL_FRAME_STATS draws and shows every frame and prints frame times at the end (benchmarks);
  // otherwise only the frame that is saved is drawn.
  const bool stats = std::getenv("QUORVEL_FRAME_STATS") != nullptr;
  engine::FrontendOptions fo;
  fo.followFocus = false;    // a window behind others still gets its shot
  fo.followNetwork = false;  // the scenario's network setting stands
  fo.lazyDraw = !stats;
  fo.vsync = false;
  fo.renderScale = opts.renderScale.value_or(1);  // the same picture every time unless told otherwise
  if (opts.screen) fo.width = int(opts.screen->size.x), fo.height = int(opts.screen->size.y);
  if (!scenario && !opts.dataDir) opts.temporaryStore = true;  // a shot never touches the player's progress
  // Without a scenario the game is built while the window opens, as in a windowed run; a scenario
  // builds its own.
  EarlyGame early(opts);
  if (!scenario) fo.displayReady = [&early] { early.start(); };
  std::string error;
  auto fe = engine::createDesktopFrontend(fo, error);
  if (!fe) {
    std::fprintf(stderr, "quorvel: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  // Frames of a fixed 1/60 s, as the scenario's steps run: the same shot every time.
  auto finish = [&](Game& game) {
    engine::Engine& e = game.engine();
    // The figures cover the frames after the scenario's steps (with no scenario, the whole run).
    if (scenario) fe->restartFrameStats();
    auto tick = engine::FrameTick::fixedStep(*fe, e, kHeadlessFrame);
    if (replay) {
      // The run sets the clock to its own start: its frames are counted instead.
      if (!game.playShared(*replay, "")) return 1;
      for (long n = std::lround(atSeconds / kHeadlessFrame); n > 0 && !e.app().quitRequested(); --n)
        if (!tick.run()) break;
    }
    while (!replay && e.time().unscaledNow + 1e-9 < atSeconds && !e.app().quitRequested())
      if (!tick.run()) break;
    if (stats && !e.app().log.echo)  // an echoing log has said it already
      for (const std::string& line : e.app().log.lines())
        if (line.rfind("window: first frame", 0) == 0 || line.rfind("window: start-up", 0) == 0)
          std::fprintf(stderr, "%s\n", line.c_str());
    try {
      if (!fe->saveScreenshot(file)) {
        std::fprintf(stderr, "quorvel: cannot write the screenshot %s\n", file.c_str());
        return 1;
      }
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "quorvel: the screenshot: %s\n", e.what());
      return 1;
    }
    return 0;
  };
  if (scenario) {
    ScenarioHooks hooks;
    hooks.frontend = fe.get();
    hooks.finished = finish;
    return runScenarioFile(*scenario, std::move(opts), hooks);
  }
  const std::unique_ptr<Game> game = early.take();
  fe->attach(game->engine());
  return finish(*game);
}

}  // namespace app
