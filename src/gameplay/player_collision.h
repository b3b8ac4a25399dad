// Train trigger handling: hazards, the finish, tutorial marks, stations and the turn mark.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/physics.h"

namespace gameplay {

class PlayerCollision final : public engine::Behaviour<PlayerCollision> {
 public:
  static void describe(engine::ClassBuilder<PlayerCollision>& c);

  static constexpr double kFailFadeDelay = 2.0;    // hazard → fade panel
  static constexpr double kFailMenuDelay = 2.0;    // fade panel → CallFail
  static constexpr double kFinishFadeDelay = 2.0;  // finish → fade panel
  static constexpr double kFinishMenuDelay = 3.0;  // fade panel → callComplete
  static constexpr double kPanelOffDelay = 0.5;    // callComplete → fade panel off
  static constexpr double kTutorialTimeScale = 0.4;

  // Scene content, in declaration order.
  engine::ObjectRef fadepanel;
  engine::ObjectRef failsound;
  engine::ObjectRef compsound;
  engine::ObjectRef StationSound;
  engine::ObjectRef Camera;    // carries RG_RotateAround, disabled until the finish
  engine::ObjectRef Controls;  // the driving panel

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  void failMenu();
  void LvlFail();
  void completeMenu();
  void LvlCom();
  void offPanel();
  /// Makes the train root kinematic.
  void stopPlayer();
};

}  // namespace gameplay
