// The controls of the gameplay screen by name, so tests and tools can press them as a player does
// (the panel's own components know only the sliders and labels they read).
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class HudControls final : public engine::Behaviour<HudControls> {
 public:
  static void describe(engine::ClassBuilder<HudControls>& c);

  engine::ObjectRef engineButton, lightsButton, cabinLightsButton, hornButton, bellButton, doorButton;
  engine::ObjectRef lever, throttle, maxSpeed, pauseButton, speedLabel;
  engine::ObjectRef resumeButton, pauseRestartButton, pauseHomeButton;
  engine::ObjectRef failRestartButton, failHomeButton;
  engine::ObjectRef nextButton, completeRestartButton, completeHomeButton;
  engine::ObjectRef stationSign;  // the stop hint's third child: the level-3 hint's mark
  engine::ObjectRef stationSignShown, goOnHint, signalWarning, driveInfo, leverLabel, maxSpeedLabel, failReason,
      viewButton;
  engine::ObjectRef dragArea;
  engine::ObjectRef fadePanel;
};

}  // namespace gameplay
