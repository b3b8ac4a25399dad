/*
 * Takes a level from its start label to pause, failure, completion and the next scene load. Button
 * and level events arrive as the operations listed in describe; some act at once, others wait a
 * set delay through invoke. Ending or pausing freezes the train root that LevelManager holds, and
 * resuming releases it. Coins and progress live in the store, which is how the level number
 * reaches the reloaded scene.
 */
#include "gameplay/game_manager.h"

#include <string>

#include "ads/ad_moments.h"
#include "gameplay/level_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene_loader.h"
#include "state/progress_keys.h"

namespace gameplay {

// The names passed to invoke further down, such as subStart and late_time, are among the
// operations registered here, so a rename has to change both places.
void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
  c.name("GameManager");
  c.field("levelCompleteMenu", &GameManager::levelCompleteMenu);
  c.field("levelFailMenu", &GameManager::levelFailMenu);
  c.field("loadingPanel", &GameManager::loadingPanel);
  c.field("pauseMenu", &GameManager::pauseMenu);
  c.value("levelNumber", &GameManager::levelNumber);
  c.field("coin_collect", &GameManager::coin_collect);
  c.field("Lvl_num", &GameManager::Lvl_num);
  c.op("subStart", &GameManager::subStart);
  c.op("callComplete", &GameManager::callComplete);
  c.op("CoompleteAnim", &GameManager::CoompleteAnim);
  c.op("CallFail", &GameManager::CallFail);
  c.op("OnPauseClick", &GameManager::OnPauseClick);
  c.op("OnResumeClick", &GameManager::OnResumeClick);
  c.op("OnRestartClick", &GameManager::OnRestartClick);
  c.op("OnNextClick", &GameManager::OnNextClick);
  c.op("OnHomeClick", &GameManager::OnHomeClick);
  c.op("loadRestartLevel", &GameManager::loadRestartLevel);
  c.op("late_time", &GameManager::late_time);
  c.op("stopPlayer", &GameManager::stopPlayer);
  c.op("brakePlayer", &GameManager::brakePlayer);
  c.op("startPlayer", &GameManager::startPlayer);
}

void GameManager::onCreate() { instance = this; }

void GameManager::onStart() {
  invoke("subStart", kShortDelay);
  // A copy for the label, taken once: later writes to the store change neither this field nor the
  // text until a manager starts again.
  levelNumber = state::read(engine(), state::kLevelNumber);
  Lvl_num->text = std::to_string(levelNumber);
}

// Regaining focus sets the scale to 1 whatever it was before. A paused train still stays put,
// because pausing holds its root and not the clock.
void GameManager::onFocus(bool hasFocus) {
  engine().audio().paused = !hasFocus;
  engine().time().scale = hasFocus ? 1.0 : 0.0;
}

void GameManager::subStart() { ads::runAdMoment(ads::moment::GameStart); }

// Every call schedules one more completion step, so a second call credits again.
void GameManager::callComplete() { invoke("CoompleteAnim", kShortDelay); }

void GameManager::CoompleteAnim() {
  // A failure in the menu, coins or progress ends that group only; the ads run in any case.
  try {
    // The reward and the level it opens are one change: both are kept or neither.
    const state::Operation completion(state::progress(engine()));
    levelCompleteMenu->setActive(true);
    // Handles its own engine faults, so a train that cannot be frozen does not cost the player the
    // reward below.
    stopPlayer();
    // A balance of 50 becomes 350; near the top of the range the sum stops at the limit instead of
    // wrapping round.
    state::write(engine(), state::kCoins, state::saturatingAdd(state::read(engine(), state::kCoins), kCoinReward));
    coin_collect->text = std::to_string(state::read(engine(), state::kCoins));
    const int32_t level = state::read(engine(), state::kLevelNumber);
    // Progress moves upward here and never back. With 10 levels, finishing level 4 when 2 is
    // stored writes 4, replaying level 3 after that writes nothing, and finishing level 10 writes
    // nothing as no level follows it.
    if (level < catalogue.total() && state::read(engine(), state::kLevelPlayed) < level)
      state::write(engine(), state::kLevelPlayed, level);
  } catch (const engine::EngineFault& f) {
    engine().logFault(this, "CoompleteAnim", f.what());
  }
  ads::runAdMoment(ads::moment::GameEnded);
}

// The menu shows at once and the ad moment follows 0.1 seconds later through late_time, which
// pausing uses as well.
void GameManager::CallFail() {
  levelFailMenu->setActive(true);
  stopPlayer();
  invoke("late_time", kShortDelay);
}

void GameManager::OnPauseClick() {
  pauseMenu->setActive(true);
  stopPlayer();
  // Pause keeps game time running: the train is held by its rigid body alone, and late_time still fires.
  engine().time().scale = 1.0;
  invoke("late_time", kShortDelay);
}

void GameManager::OnResumeClick() {
  engine().time().scale = 1.0;
  pauseMenu->setActive(false);
  startPlayer();
  ads::runAdMoment(ads::moment::Resume);
}

void GameManager::OnRestartClick() {
  engine().time().scale = 1.0;
  loadingPanel->setActive(true);
  // Without a manager the ads are skipped (the moment's rule), so that the level still reloads.
  ads::runAdMoment(ads::moment::Restart);
  // The delay counts on game time running, hence the scale set to 1 above; the loading panel
  // covers the three seconds until the scene load.
  invoke("loadRestartLevel", kRestartDelay);
}

void GameManager::OnNextClick() {
  engine().time().scale = 1.0;
  loadingPanel->setActive(true);
  // Must be stored before the restart below, since the reloaded scene's onStart reads it: after
  // level 4 the store holds 5 and the label shows 5.
  state::write(engine(), state::kLevelNumber, state::saturatingAdd(state::read(engine(), state::kLevelNumber), 1));
  OnRestartClick();
}

void GameManager::OnHomeClick() {
  engine().time().scale = 1.0;
  loadingPanel->setActive(true);
  // Leaving for the menu asks for the load straight away, without the wait a restart has, and the
  // ad moment runs after that request.
  engine().loadSceneAsync(kMenuScene);
  ads::runAdMoment(ads::moment::Home);
}

void GameManager::loadRestartLevel() { engine().loadSceneAsync(kGameplayScene); }

void GameManager::late_time() { ads::runAdMoment(ads::moment::GameEnded); }

// Deactivates the root and makes its body kinematic; startPlayer undoes both, so the two must stay
// in step. An engine fault is logged and goes no further, which lets callers carry on with their
// menus and ads.
void GameManager::stopPlayer() {
  try {
    engine::ObjectRef root = LevelManager::instance->player;
    root->setActive(false);
    root->get<engine::RigidBody>().isKinematic = true;
  } catch (const engine::EngineFault& f) {
    engine().logFault(this, "stopPlayer", f.what());
  }
}

void GameManager::brakePlayer() { stopPlayer(); }

void GameManager::startPlayer() {
  try {
    engine().time().scale = 1.0;
    engine::ObjectRef root = LevelManager::instance->player;
    root->setActive(true);
    root->get<engine::RigidBody>().isKinematic = false;
  } catch (const engine::EngineFault& f) {
    engine().logFault(this, "startPlayer", f.what());
  }
}

}  // namespace gameplay
