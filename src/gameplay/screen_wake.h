// Tells the platform whether a level is being driven, so that the screen stays awake then and only then:
// the train out on the line with its driving panel, not paused, not over, not loading the next scene.
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class ScreenWake final : public engine::Behaviour<ScreenWake> {
 public:
  static void describe(engine::ClassBuilder<ScreenWake>& c);
  engine::ObjectRef player;        // the train root: hidden while paused and when the level is over
  engine::ObjectRef controls;      // the driving panel: hidden at a crash and at the finish
  engine::ObjectRef loadingPanel;  // shown while the next scene loads

  void onUpdate() override;
  void onDisable() override;
};

}  // namespace gameplay
