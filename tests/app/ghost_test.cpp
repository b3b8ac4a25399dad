// The ghost of the best run: a finished run is kept as the level's best and read back by the next launch;
// with the setting on, the next drive of the level shows that run's train where it was at the same game
// time, and takes no part in the run; off, or with a kept file that cannot be read, there is no ghost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/autopilot.h"
#include "app/best_run.h"
#include "app/best_run_store.h"
#include "app/ghost_keeper.h"
#include "app/replay.h"
#include "app/run_recorder.h"
#include "gameplay/ghost_train.h"
#include "gameplay/level_manager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "state/progress_keys.h"

namespace {

namespace fs = std::filesystem;

// What a drive of level 1 showed, frame by frame.
struct Drive {
  int exit = -1;
  int ghostFrames = 0;
  float farthestApart = 0;                      // the ghost's locomotive from the live one
  int onSamples = 0;                            // frames at the time of one of the trail's samples
  float farthestOnSamples = 0;                  // on those frames
  float ghostTravel = 0;                        // from where the ghost was first seen to where it was last
  bool ghostTouches = false;                    // a collider or a sound anywhere on the ghost
  std::vector<std::pair<double, float>> ahead;  // (run seconds, metres ahead) every second
  bool logged = false;                          // the log said a kept best run was ignored
  std::optional<app::RunRecord> run;
};

bool touches(const engine::Object& o) {
  if (o.find<engine::Collider>() || o.find<engine::AudioSource>()) return true;
  for (engine::ObjectRef c : o.children())
    if (const engine::Object* k = c.tryGet(); k && touches(*k)) return true;
  return false;
}

class Ghost : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quorvel-ghost-test-" + std::to_string(getpid()));
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }

  Drive drive(bool ghostOn) {
    Drive d;
    app::LaunchOptions launch;
    launch.dataDir = dir.string();
    launch.preferenceSeed[state::kGhost] = ghostOn ? 1 : 0;
    app::AutopilotOptions o;
    o.levels = {1};
    o.quiet = true;
    std::optional<engine::Vec3> firstSeen;
    double nextAhead = 1;
    const auto watch = [&](app::Game& g) {
      if (g.engine().app().log.contains("best run of level 1 ignored")) d.logged = true;
      const engine::Object* root = g.ghosts()->ghost().tryGet();
      auto* lm = gameplay::LevelManager::instance.tryGet();
      if (!root || !lm || !lm->player.alive()) return;
      const auto* ghost = root->find<gameplay::GhostTrain>();
      if (!ghost) return;
      ++d.ghostFrames;
      d.ghostTouches = d.ghostTouches || touches(*root);
      // At each sample's time the ghost stands exactly where the train stood; between samples it
      // moves smoothly, where the train moves a fixed step at a time (in slow motion not every frame).
      const float gap = glm::length(root->position() - lm->player->position());
      d.farthestApart = std::max(d.farthestApart, gap);
      const auto& times = ghost->trail->times;
      const auto sample = std::lower_bound(times.begin(), times.end(), float(ghost->seconds()) - 1e-5f);
      if (sample != times.end() && std::abs(double(*sample) - ghost->seconds()) < 1e-5) {
        ++d.onSamples;
        d.farthestOnSamples = std::max(d.farthestOnSamples, gap);
      }
      if (!firstSeen) firstSeen = root->position();
      d.ghostTravel = glm::length(root->position() - *firstSeen);
      if (ghost->seconds() >= nextAhead) {
        d.ahead.emplace_back(ghost->seconds(), ghost->ahead());
        nextAhead += 1;
      }
    };
    d.exit = app::runAutopilot(launch, o, nullptr, [&](app::Game& g) {
      watch(g);
      if (g.recorder() && g.recorder()->lastRun() && !d.run) d.run = *g.recorder()->lastRun();
    });
    return d;
  }

  std::string keptBytes() {
    auto bytes = app::readBestRun(dir, 1);
    return bytes ? *bytes : std::string();
  }
};

TEST_F(Ghost, TheBestRunOutlastsTheLaunchAndItsGhostRetracesItWithoutTouchingTheRun) {
  const Drive first = drive(true);  // nothing kept yet: no ghost even with the setting on
  ASSERT_EQ(first.exit, 0);
  EXPECT_EQ(first.ghostFrames, 0);
  ASSERT_TRUE(first.run);
  const app::BestRun kept = app::decodeBestRun(keptBytes());
  EXPECT_EQ(kept.run.start.level, 1);
  EXPECT_EQ(app::encodeRun(kept.run), app::encodeRun(*first.run));
  EXPECT_GE(kept.trail.bodies, 2);  // the locomotive and its cars
  EXPECT_GT(kept.trail.samples(), first.run->end.gameSeconds / app::kTrailStep - 2);

  // A new launch (a restart) drives the same inputs: the ghost is where the train is, every frame.
  const Drive again = drive(true);
  ASSERT_EQ(again.exit, 0);
  EXPECT_GT(again.ghostFrames, 60 * 30);
  EXPECT_GT(again.onSamples, 200);
  EXPECT_LT(again.farthestOnSamples, 0.01f);
  EXPECT_LT(again.farthestApart, 1.f);
  EXPECT_GT(again.ghostTravel, 200.f);
  EXPECT_FALSE(again.ghostTouches);
  // The same end state as the run without a ghost, and it replays to it.
  ASSERT_TRUE(again.run);
  EXPECT_EQ(again.run->end.digest, first.run->end.digest);
  EXPECT_TRUE(app::replayRun(*again.run, {}).reproduced);
  // As good, not better: the first run stays the kept one.
  EXPECT_EQ(app::encodeRun(app::decodeBestRun(keptBytes()).run), app::encodeRun(*first.run));
}

TEST_F(Ghost, AFasterBestRunDrivesAheadAndASlowerOneBehind) {
  ASSERT_EQ(drive(false).exit, 0);
  const app::BestRun kept = app::decodeBestRun(keptBytes());
  for (const float pace : {0.5f, 2.0f}) {
    gameplay::GhostTrail trail = kept.trail;
    for (float& t : trail.times) t *= pace;  // the best took `pace` times as long
    app::keepBestRun(dir, 1, app::encodeBestRun(kept.run, trail));
    const Drive d = drive(true);
    ASSERT_EQ(d.exit, 0);
    ASSERT_GT(d.ahead.size(), 20u) << pace;
    // Once both have left the start, the faster one is ahead all the way to its finish.
    for (const auto& [seconds, ahead] : d.ahead)
      if (seconds >= 10 && seconds <= 25) {
        EXPECT_EQ(ahead > 5, pace < 1) << "pace " << pace << " at " << seconds << " s: " << ahead;
        EXPECT_EQ(ahead<-5, pace> 1) << "pace " << pace << " at " << seconds << " s: " << ahead;
      }
  }
}

TEST_F(Ghost, NoGhostWithTheSettingOffOrAKeptFileThatCannotBeRead) {
  ASSERT_EQ(drive(false).exit, 0);
  const std::string good = keptBytes();
  EXPECT_EQ(drive(false).ghostFrames, 0) << "the setting is off";

  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"a byte of the trail changed",
       [&] {
         std::string b = good;
         b[40] = static_cast<char>(b[40] ^ 0x10);
         return b;
       }()},
      {"a run file, not a best run", app::encodeRun(app::decodeBestRun(good).run)},
  };
  for (const auto& c : damaged) {
    app::keepBestRun(dir, 1, c.bytes);
    const Drive d = drive(true);
    EXPECT_EQ(d.exit, 0) << c.what << ": play goes on";
    EXPECT_EQ(d.ghostFrames, 0) << c.what;
    EXPECT_TRUE(d.logged) << c.what;
    // The finished run takes the place of what could not be read.
    EXPECT_NO_THROW(app::decodeBestRun(keptBytes())) << c.what;
  }
}

}  // namespace
