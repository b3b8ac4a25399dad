// Replays: a recorded run reads back as it was written and plays to the recorded end; a run whose
// inputs were changed, even by a little, does not reproduce.
#include "app/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/autopilot.h"
#include "app/headless.h"
#include "app/run_recorder.h"
#include "app/screen_option.h"
#include "gameplay/run_judge.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace {

namespace fs = std::filesystem;

// The autopilot's run of level 3 (a junction, a station, a signal), recorded once for every test here.
const app::RunRecord& recorded() {
  static const app::RunRecord run = [] {
    const fs::path dir = fs::temp_directory_path() / ("quorvel-replay-test-" + std::to_string(getpid()));
    app::LaunchOptions launch;
    launch.headless = true;
    launch.recordDir = dir;
    app::AutopilotOptions o;
    o.levels = {3};
    o.quiet = true;
    EXPECT_EQ(app::runAutopilot(launch, o), 0);
    std::ifstream in(app::RunRecorder::fileFor(dir, 3), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return app::decodeRun(bytes);
  }();
  return run;
}

TEST(Replay, ARunReadsBackAsWrittenAndPlaysToItsRecordedEnd) {
  const app::RunRecord& run = recorded();
  EXPECT_EQ(run.start.level, 3);
  EXPECT_EQ(run.end.result, app::RunResult::Finished);
  EXPECT_EQ(app::encodeRun(app::decodeRun(app::encodeRun(run))), app::encodeRun(run));
  const app::ReplayOutcome out = app::replayRun(run, {});
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.digest, run.end.digest);
  EXPECT_EQ(out.stars, run.end.stars);
  EXPECT_TRUE(out.reproduced);
}

TEST(Replay, ChangedInputsDoNotReproduce) {
  const struct {
    const char* change;
    void (*spoil)(app::RunRecord&);
  } cases[] = {
      {"a slider dragged a little further",
       [](app::RunRecord& r) {
         for (auto& f : r.frames)
           for (auto& e : f.events)
             if (e.kind == app::RunEvent::Kind::Drag && e.text.find("Throttle") != std::string::npos) {
               e.value *= 0.97f;
               return;
             }
       }},
      {"one frame a millisecond longer", [](app::RunRecord& r) { r.frames[r.frames.size() / 2].dt += 0.001; }},
      {"another level's progress",
       [](app::RunRecord& r) {
         for (auto& [k, v] : r.start.store)
           if (k == "levelNumber") v = 4;
       }},
      {"the last frames missing", [](app::RunRecord& r) { r.frames.resize(r.frames.size() - 30); }},
  };
  for (const auto& c : cases) {
    app::RunRecord run = recorded();
    c.spoil(run);
    EXPECT_FALSE(app::replayRun(run, {}).reproduced) << c.change;
  }
}

}  // namespace

// A run handed in from a shared link plays from the next frame on the run's own progress; one that is not
// a run is said on screen, and the launch goes on to the menu as ever.
TEST(Replay, ASharedRunPlaysAndABrokenOneIsSaidOnTheWayToTheMenu) {
  const std::string good = app::encodeRun(recorded());
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x20;
  const struct {
    const char* name;
    std::string bytes, fault;
    bool plays;
  } cases[] = {
      {"the run", good, "", true},
      {"a damaged run", damaged, "", false},
      {"a cut run", good.substr(0, good.size() / 3), "", false},
      {"a link the page could not unpack", "", "the link's run is damaged", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    app::Game game(o);
    engine::Engine& e = game.engine();
    EXPECT_EQ(game.playShared(c.bytes, c.fault), c.plays);
    EXPECT_EQ(e.playing(), c.plays);
    if (!c.plays) {
      EXPECT_EQ(e.app().notice, e.strings().text("share.bad_link"));
    }
    for (int i = 0; i < 60 * 8; ++i) game.frame(1.0 / 60);
    if (c.plays) {
      EXPECT_EQ(e.sceneName(), "GamePlay");
      EXPECT_EQ(e.store().read("levelNumber"), recorded().start.level);
    } else {
      EXPECT_EQ(e.sceneName(), "MainMenu");
    }
  }
}

namespace {

engine::ObjectRef findNamed(engine::Engine& e, const char* name) {
  for (engine::ObjectRef r : e.roots())
    if (engine::Object* o = r.tryGet())
      if (engine::ObjectRef d = o->findDescendant(name)) return d;
  return {};
}

// Level 3 driven on a phone by fingers alone: a tap on the engine button and the throttle pushed up by a
// drag, at the positions the phone's layout puts them, until the run ends.
app::RunRecord tappedPhoneRun() {
  const fs::path dir = fs::temp_directory_path() / ("quorvel-replay-phone-" + std::to_string(getpid()));
  app::LaunchOptions launch;
  launch.headless = true;
  launch.temporaryStore = true;
  launch.adsMode = "nofill";
  launch.recordDir = dir;
  launch.screen = app::parseScreen("844x390@3,touch,safe=47:0:47:21");
  {
    app::Game game(launch);
    engine::Engine& e = game.engine();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) game.frame(app::kHeadlessFrame);
    };
    frames(30);
    state::write(e, state::kLevelNumber, 3);
    e.loadScene("GamePlay");
    frames(120);
    engine::Input& in = e.input();
    const engine::Object* button = findNamed(e, "EngineButton").tryGet();
    const engine::Object* throttle = findNamed(e, "Throttle").tryGet();
    EXPECT_TRUE(button && throttle);
    if (!button || !throttle) return {};
    const engine::Vec2 b = e.ui().rectOf(*button).center();
    in.pointerDown(b);
    frames(2);
    in.pointerUp(b);
    frames(2);
    const engine::Rect t = e.ui().rectOf(*throttle);
    in.pointerDown({t.center().x, t.min.y + 2});
    for (int i = 1; i <= 10; ++i) {
      in.pointerMove({t.center().x, t.min.y + (t.max.y - t.min.y) * float(i) / 10});
      frames(1);
    }
    in.pointerUp({t.center().x, t.max.y});
    for (int i = 0; i < 60 * 300; ++i) {
      game.frame(app::kHeadlessFrame);
      const auto* judge = gameplay::RunJudge::instance.tryGet();
      if (judge && judge->outcome() != gameplay::RunJudge::Outcome::Driving) break;
    }
    frames(2);
  }
  std::ifstream in(app::RunRecorder::fileFor(dir, 3), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  return app::decodeRun(bytes);
}

}  // namespace

// A phone's run played on a window of another shape (as a shared link or "Replay" plays it there) presses
// what the run pressed: the same end, stars, time and end state.
TEST(Replay, APhoneRunPlaysTheSameOnAnotherScreen) {
  const app::RunRecord run = tappedPhoneRun();
  ASSERT_FALSE(run.frames.empty());
  size_t taps = 0;
  for (const auto& f : run.frames)
    for (const auto& ev : f.events) taps += ev.kind == app::RunEvent::Kind::PointerDown;
  EXPECT_EQ(taps, 2u) << "the run is driven by pointer presses";
  for (const char* screen : {"844x390@3,touch,safe=47:0:47:21", "1280x720", "640x360", "390x844@3,touch"}) {
    SCOPED_TRACE(screen);
    app::LaunchOptions watcher;
    watcher.screen = app::parseScreen(screen);
    const app::ReplayOutcome out = app::replayRun(run, watcher);
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(out.result, run.end.result);
    EXPECT_EQ(out.stars, run.end.stars);
    EXPECT_EQ(out.gameSeconds, run.end.gameSeconds);
    EXPECT_EQ(out.digest, run.end.digest);
  }
}
