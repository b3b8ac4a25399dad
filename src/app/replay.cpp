#include "app/replay.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "app/control_path.h"
#include "app/headless.h"
#include "app/run_digest.h"
#include "app/run_playback.h"
#include "gameplay/run_judge.h"
#include "platform/engine/ui.h"

namespace app {

namespace {
constexpr std::uintmax_t kMaxRunFileBytes = 64u << 20;

}  // namespace

// Before the frame: what the front-end or a driver fed between frames, through the same doors.
void feedRunEvent(engine::Engine& e, const RunEvent& ev) {
  const engine::Input::Feeding feeding(e.input());
  using K = RunEvent::Kind;
  engine::Input& in = e.input();
  switch (ev.kind) {
    case K::KeyDown:
      return in.pressKey(ev.text);
    case K::KeyUp:
      return in.releaseKey(ev.text);
    case K::PointerDown:
      return in.pointerDown(ev.position, ev.pointer);
    case K::PointerMove:
      return in.pointerMove(ev.position, ev.pointer);
    case K::PointerUp:
      return in.pointerUp(ev.position, ev.pointer);
    case K::Touches:
      return in.setTouches(ev.touches);
    case K::Focus:
      return e.setFocus(ev.on);
    case K::Screen:
      return e.ui().setScreen(ev.screen);
    case K::Click:
      e.ui().click(findControl(e, ev.text));
      return;
    case K::Drag:
      e.ui().dragSlider(findControl(e, ev.text), ev.value);
      return;
    case K::Release:
      e.ui().releaseSlider(findControl(e, ev.text));
      return;
    case K::Covered:
    case K::KeepClear:
      return;  // in the frame's platform step
  }
}

std::shared_ptr<const RunFrame*> applyRunStart(engine::Engine& e, const RunStart& s) {
  auto keepClear = std::make_shared<std::vector<engine::Rect>>(s.keepClear);
  e.ui().setKeepClear([keepClear] { return *keepClear; });
  {
    const engine::Input::Feeding feeding(e.input());
    e.setFocus(s.windowFocus);
    // The UI is laid out for the screen the run was driven on, whatever the watcher's window: the
    // recorded pointer positions press what they pressed then.
    e.ui().setScreen(s.screen);
  }
  e.setCovered(s.covered);
  e.input().resume(s.input);
  engine::Time& t = e.time();
  t.now = s.now;
  t.unscaledNow = s.unscaledNow;
  t.scale = s.scale;
  t.frame = s.frame;
  e.setFixedAccumulator(s.fixedAccumulator);
  e.loadScene(s.scene);
  // The covers and banners of the frame being played, in the platform step after the ad network's.
  auto current = std::make_shared<const RunFrame*>(nullptr);
  std::weak_ptr<const RunFrame*> weak = current;
  e.addEventSource([&e, weak, keepClear] {
    auto cur = weak.lock();
    if (!cur || !*cur) return;
    for (const RunEvent& ev : (*cur)->events)
      if (ev.kind == RunEvent::Kind::Covered)
        e.setCovered(ev.on);
      else if (ev.kind == RunEvent::Kind::KeepClear)
        *keepClear = ev.rects;
  });
  return current;
}

ReplayOutcome replayRun(const RunRecord& run, LaunchOptions launch) {
  const RunStart& s = run.start;
  launch.headless = true;
  launch.dataDir.reset();
  launch.temporaryStore = true;
  launch.adsMode = "nofill";
  launch.recordRuns = false;
  launch.seed.clear();
  for (const auto& [k, v] : s.store) launch.seed[k] = v;
  // The watcher's screen, the run's own unless told: the playback lays the UI out for the run's anyway.
  if (!launch.screen) launch.screen = s.screen;
  Game game(launch);
  engine::Engine& e = game.engine();

  // Played as "Replay" and a shared link play it in the game: the start as recorded (clock, focus, what
  // was held, what the ads kept clear, the screen), then frame by frame, live input held back.
  e.play(std::make_unique<RunPlayback>(e, run));
  ReplayOutcome out;
  for (size_t i = 0; i < run.frames.size(); ++i) {
    game.frame(kHeadlessFrame);  // the playback gives each frame its recorded length
    // As the recording did after each frame: the run closes the moment a panel shows.
    if (auto* judge = gameplay::RunJudge::instance.tryGet();
        judge && judge->outcome() != gameplay::RunJudge::Outcome::Driving) {
      out.ended = true;
      out.result = judge->outcome() == gameplay::RunJudge::Outcome::Finished ? RunResult::Finished : RunResult::Failed;
      out.stars = judge->stars();
      break;
    }
  }
  out.gameSeconds = e.time().now - s.now;
  out.digest = sceneDigest(e);
  out.reproduced = out.ended && out.result == run.end.result && out.stars == run.end.stars &&
                   out.digest == run.end.digest && out.gameSeconds == run.end.gameSeconds;
  return out;
}

int runReplayFile(const std::filesystem::path& file, LaunchOptions launch) {
  auto refuse = [&](const std::string& what) {
    std::fprintf(stderr, "quorvel: %s: %s\n", file.string().c_str(), what.c_str());
    return 2;
  };
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return refuse("cannot be read: " + ec.message());
  if (size > kMaxRunFileBytes) return refuse("too large for a recorded run (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return refuse("cannot be read");
  return runReplayBytes(file.string(), bytes, std::move(launch));
}

int runReplayBytes(const std::string& name, const std::string& bytes, LaunchOptions launch) {
  auto refuse = [&](const std::string& what) {
    std::fprintf(stderr, "quorvel: %s: %s\n", name.c_str(), what.c_str());
    return 2;
  };
  RunRecord run;
  try {
    run = decodeRun(bytes);
  } catch (const RunFileError& ex) {
    return refuse(ex.what());
  }
  const ReplayOutcome out = replayRun(run, std::move(launch));
  const RunResult shown = out.ended ? out.result : run.end.result;
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", out.gameSeconds);
  std::printf("{\"level\": %d, \"result\": \"%s\", \"game_seconds\": %s, \"stars\": %d, \"reproduced\": %s}\n",
              run.start.level, resultName(shown), secs, out.ended ? out.stars : 0, out.reproduced ? "true" : "false");
  std::fflush(stdout);
  if (!out.reproduced)
    std::fprintf(stderr, "quorvel: %s: the replay %s\n", name.c_str(),
                 !out.ended                     ? "never reached the end the run recorded"
                 : out.result != run.end.result ? "ended otherwise than recorded"
                 : out.digest != run.end.digest ? "ended in another state than recorded (its digest differs)"
                                                : "ended with other stars or at another time than recorded");
  return out.reproduced ? 0 : 1;
}

}  // namespace app
