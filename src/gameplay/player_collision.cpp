/*
 * Reacts to the tags of the trigger zones the train enters. A hazard or the finish holds the train
 * and starts a chain of delayed calls: failMenu then LvlFail, or completeMenu, LvlCom and
 * offPanel. Other tags show tutorial hands, slow time, start the station sound or lock the
 * junction lever. It works through the static instances of LevelManager, LineShift and
 * GameManager, which must be set by then.
 */
#include "gameplay/player_collision.h"

#include "gameplay/game_manager.h"
#include "gameplay/haptics.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/rg_rotate_around.h"
#include "gameplay/trigger_tags.h"
#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void PlayerCollision::describe(engine::ClassBuilder<PlayerCollision>& c) {
  c.name("PlayerCollision");
  c.field("fadepanel", &PlayerCollision::fadepanel);
  c.field("failsound", &PlayerCollision::failsound);
  c.field("compsound", &PlayerCollision::compsound);
  c.field("StationSound", &PlayerCollision::StationSound);
  c.field("Camera", &PlayerCollision::Camera);
  c.field("Controls", &PlayerCollision::Controls);
  c.op("failMenu", &PlayerCollision::failMenu);
  c.op("LvlFail", &PlayerCollision::LvlFail);
  c.op("completeMenu", &PlayerCollision::completeMenu);
  c.op("LvlCom", &PlayerCollision::LvlCom);
  c.op("offPanel", &PlayerCollision::offPanel);
  c.op("stopPlayer", &PlayerCollision::stopPlayer);
}

namespace {
// Nothing in this class clears the flag again, so the hold outlasts the menu sequence.
void holdTrain() { LevelManager::instance->player->get<engine::RigidBody>().isKinematic = true; }
}  // namespace

void PlayerCollision::onTriggerEnter(engine::Collider& other) {
  engine::ObjectRef zone = other.objectRef();
  // Each test reads the tag afresh; nothing guards against a sequence already running.
  if (zone->tag() == tags::kGameOver) {
    holdTrain();
    Controls->setActive(false);
    failsound->setActive(true);
    Haptics::pulse(engine(), Haptics::kCrashMs);
    // The delays add up: the fade panel comes 2 s after the hazard and CallFail 2 s after that, at
    // 4 s.
    invoke("failMenu", kFailFadeDelay);
  }
  if (zone->tag() == tags::kFinish) {
    holdTrain();
    compsound->setActive(true);
    Haptics::pulse(engine(), Haptics::kFinishMs);
    Controls->setActive(false);
    Camera->get<RG_RotateAround>().setEnabled(true);
    // Here the fade comes at 2 s, callComplete at 5 s and the panel goes off at 5.5 s.
    invoke("completeMenu", kFinishFadeDelay);
  }
  if (zone->tag() == tags::kStopTutorial) {
    const int32_t level = state::read(engine(), state::kLevelNumber);
    if (level == 3) {
      // Level 3 shows one child of the hand, leaves the time scale alone and keeps the mark
      // active.
      LevelManager::instance->StopHand->child(2)->setActive(true);
    } else if (level == 1) {
      engine().time().scale = kTutorialTimeScale;
      LevelManager::instance->StopHand->setActive(true);
      zone->setActive(false);  // the mark fires once
    }
  }
  if (zone->tag() == tags::kTurnHand && state::read(engine(), state::kLevelNumber) == 2) {
    // LineShift::onUpdate ends this slow motion and hides the hand when the lever is thrown left.
    engine().time().scale = kTutorialTimeScale;
    LevelManager::instance->TurnHand->setActive(true);
    zone->setActive(false);
  }
  if (zone->tag() == tags::kStation) StationSound->setActive(true);
  // From here LineShift::onUpdate returns at once, so the junction stays as last thrown.
  if (zone->tag() == tags::kTurnTrain) LineShift::instance->shift = false;
}

void PlayerCollision::onTriggerExit(engine::Collider& other) {
  if (other.object().tag() == tags::kStation) StationSound->setActive(false);
}

void PlayerCollision::failMenu() {
  fadepanel->setActive(true);
  invoke("LvlFail", kFailMenuDelay);
}

void PlayerCollision::LvlFail() {
  GameManager::instance->CallFail();
  fadepanel->setActive(false);
}

void PlayerCollision::completeMenu() {
  fadepanel->setActive(true);
  invoke("LvlCom", kFinishMenuDelay);
}

void PlayerCollision::LvlCom() {
  GameManager::instance->callComplete();
  // The panel stays up a little longer, unlike in LvlFail, which hides it in the same call.
  invoke("offPanel", kPanelOffDelay);
}

void PlayerCollision::offPanel() { fadepanel->setActive(false); }

void PlayerCollision::stopPlayer() { holdTrain(); }

}  // namespace gameplay
