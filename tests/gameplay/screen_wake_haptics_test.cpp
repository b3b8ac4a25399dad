// What the platform hears from a driven level: the driving state (screen kept awake) and the vibrations at
// the horn, a crash and the finish, which the player's switch turns off.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/headless.h"
#include "gameplay/game_manager.h"
#include "gameplay/haptics.h"
#include "gameplay/level_manager.h"
#include "gameplay/player_collision.h"
#include "gameplay/trigger_tags.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "state/progress_keys.h"

namespace {

class DrivenLevel : public ::testing::Test {
 protected:
  static app::LaunchOptions options() {
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    return o;
  }
  void SetUp() override {
    game.store().write(state::kLevelNumber, 1);
    game.engine().loadSceneNow("GamePlay");
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.frame(app::kHeadlessFrame);
  }
  engine::AppServices& app() { return game.engine().app(); }
  /// The train runs into a zone with `tag`, as its collider would.
  void enter(const std::string& tag) {
    engine::ObjectRef zone = game.engine().createObject("zone");
    zone->setTag(tag);
    auto& c = zone->add<engine::Collider>();
    gameplay::LevelManager::instance->player->get<gameplay::PlayerCollision>().onTriggerEnter(c);
  }
  app::Game game{options()};
};

TEST_F(DrivenLevel, DrivingWhileOnTheLineNotWhenPausedOverOrInTheMenu) {
  EXPECT_TRUE(app().driving());
  gameplay::GameManager::instance->OnPauseClick();
  frames(1);
  EXPECT_FALSE(app().driving());
  gameplay::GameManager::instance->OnResumeClick();
  frames(1);
  EXPECT_TRUE(app().driving());

  enter(gameplay::tags::kGameOver);
  frames(1);
  EXPECT_FALSE(app().driving()) << "a crash ends the drive";

  game.engine().loadSceneNow("MainMenu");
  frames(2);
  EXPECT_FALSE(app().driving());
}

TEST_F(DrivenLevel, TheHornACrashAndTheFinishVibrateUnlessTurnedOff) {
  auto& loco = gameplay::LevelManager::instance->player->get<rail::Locomotive>();
  loco.honk();
  frames(2);  // a horn still sounding is felt once
  EXPECT_EQ(app().vibrations(), 1);
  EXPECT_EQ(app().lastVibration(), gameplay::Haptics::kHornMs);
  enter(gameplay::tags::kFinish);
  EXPECT_EQ(app().lastVibration(), gameplay::Haptics::kFinishMs);
  enter(gameplay::tags::kGameOver);
  EXPECT_EQ(app().lastVibration(), gameplay::Haptics::kCrashMs);
  EXPECT_EQ(app().vibrations(), 3);

  game.engine().preferences().write(state::kVibration, 0);
  enter(gameplay::tags::kGameOver);
  enter(gameplay::tags::kFinish);
  EXPECT_EQ(app().vibrations(), 3);
}

}  // namespace
