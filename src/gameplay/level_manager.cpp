/*
 * Sets up a level scene in two stages. At creation it reads the stored level number and current
 * player, shows that level's object, moves the train root to its start pose and shows the chosen
 * train model. At start it resets the time scale and schedules checkLevelStatus, which switches on
 * what the level's environment row asks for. Other components reach the objects held here through
 * the static instance.
 */
#include "gameplay/level_manager.h"

#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void LevelManager::describe(engine::ClassBuilder<LevelManager>& c) {
  c.name("LevelManager");
  c.field("levels", &LevelManager::levels);
  c.field("startPos", &LevelManager::startPos);
  c.field("players", &LevelManager::players);
  c.field("Environment", &LevelManager::Environment);
  c.field("player", &LevelManager::player);
  c.field("Rain", &LevelManager::Rain);
  c.field("Snow", &LevelManager::Snow);
  c.field("Lvl1Tutorial", &LevelManager::Lvl1Tutorial);
  c.field("StopHand", &LevelManager::StopHand);
  c.field("TurnHand", &LevelManager::TurnHand);
  c.field("ThunderSound", &LevelManager::ThunderSound);
  c.value("levelNumber", &LevelManager::levelNumber);
  c.op("checkLevelStatus", &LevelManager::checkLevelStatus);
  c.op("OnNextClick", &LevelManager::OnNextClick);
}

std::optional<LevelManager::EnvironmentRow> LevelManager::environmentOf(int32_t level) const {
  if (!catalogue.has(level)) return std::nullopt;
  // Positions count from 1: position 1 reads cycle[0], and with five rows position 6 is past the
  // end and gives none.
  const auto position = static_cast<size_t>(catalogue.patternOf(level));
  if (position > cycle.size()) return std::nullopt;
  return cycle[position - 1];
}

void LevelManager::onCreate() {
  // Published first, so the other components find the set-up even when a later step fails.
  instance = this;
  player->setActive(true);
  levelNumber = state::read(engine(), state::kLevelNumber);
  // Levels count from 1 and the lists from 0, so level 3 uses levels[2] and startPos[2].
  const long long index = static_cast<long long>(levelNumber) - 1;
  engine::at(levels, index)->setActive(true);
  engine::Object& pose = *engine::at(startPos, index);
  player->setPosition(pose.position());
  player->setEulerAngles(pose.eulerAngles());
  engine::at(players, state::read(engine(), state::kCurrentPlayer))->setActive(true);
}

void LevelManager::onStart() {
  // Whatever the previous scene left (0 out of focus, 0.4 in a tutorial), a level starts at normal speed.
  engine().time().scale = 1.0;
  invoke("checkLevelStatus", kEnvironmentDelay);
}

void LevelManager::checkLevelStatus() {
  // Without a row the environment and weather objects stay as they are; the tutorial check below
  // still runs.
  if (auto row = environmentOf(levelNumber)) {
    engine::at(Environment, row->environment)->setActive(true);
    if (row->weather == Weather::Rain) Rain->setActive(true);
    if (row->weather == Weather::Snow) Snow->setActive(true);
    if (row->thunder) ThunderSound->setActive(true);
  }
  if (levelNumber == 1) Lvl1Tutorial->setActive(true);
}

void LevelManager::OnNextClick() { engine().loadScene("MainMenu"); }

}  // namespace gameplay
