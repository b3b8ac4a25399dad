// Replays: a recorded run reads back as it was written and plays to the recorded end; a run whose
// inputs were changed, even by a little, does not reproduce, and its trace of digests says from which frame.
#include "app/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/autopilot.h"
#include "app/run_digest.h"
#include "app/run_recorder.h"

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

// The trace of digests finds where two plays of a run part: frame by frame equal up to a change, and
// different from the frame the change was made in.
TEST(Replay, ATraceOfDigestsPointsAtTheFrameWhereTwoPlaysPart) {
  app::LaunchOptions tracing;
  tracing.traceDigests = true;
  const app::RunRecord& run = recorded();
  const app::ReplayOutcome played = app::replayRun(run, tracing);
  ASSERT_EQ(played.trace.size(), run.frames.size());
  EXPECT_EQ(played.trace.back(), run.end.digest);
  EXPECT_EQ(app::replayRun(run, tracing).trace, played.trace);
  EXPECT_TRUE(app::replayRun(run, {}).trace.empty());

  app::RunRecord changed = run;
  const size_t at = changed.frames.size() / 2;
  changed.frames[at].dt += 0.001;
  const std::vector<uint64_t> other = app::replayRun(changed, tracing).trace;
  const auto parted = std::mismatch(played.trace.begin(), played.trace.end(), other.begin(), other.end());
  EXPECT_EQ(static_cast<size_t>(parted.first - played.trace.begin()), at);

  EXPECT_EQ(app::digestList({0x1234, 0xfedcba9876543210ull}), "0000000000001234 fedcba9876543210");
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
