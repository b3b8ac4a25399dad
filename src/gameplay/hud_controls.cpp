/*
 * Registers the references to the gameplay screen's controls with the engine's class builder, each
 * under the same text as its member. There is no start or update step here: the class is a plain
 * table from names to scene objects, and whoever looks a control up does the pressing or reading.
 */
#include "gameplay/hud_controls.h"

namespace gameplay {

// A lookup by name sees the quoted text, so changing a string breaks its users although the code
// still compiles. A member added to the class needs its own line here too.
void HudControls::describe(engine::ClassBuilder<HudControls>& c) {
  using H = HudControls;
  c.name("HudControls");
  c.field("engineButton", &H::engineButton);
  c.field("lightsButton", &H::lightsButton);
  c.field("cabinLightsButton", &H::cabinLightsButton);
  c.field("hornButton", &H::hornButton);
  c.field("bellButton", &H::bellButton);
  c.field("doorButton", &H::doorButton);
  c.field("lever", &H::lever);
  c.field("throttle", &H::throttle);
  c.field("maxSpeed", &H::maxSpeed);
  c.field("pauseButton", &H::pauseButton);
  c.field("speedLabel", &H::speedLabel);
  c.field("resumeButton", &H::resumeButton);
  c.field("pauseRestartButton", &H::pauseRestartButton);
  c.field("pauseHomeButton", &H::pauseHomeButton);
  c.field("failRestartButton", &H::failRestartButton);
  c.field("failHomeButton", &H::failHomeButton);
  c.field("nextButton", &H::nextButton);
  c.field("completeRestartButton", &H::completeRestartButton);
  c.field("completeHomeButton", &H::completeHomeButton);
  c.field("stationSign", &H::stationSign);
  c.field("stationSignShown", &H::stationSignShown);
  c.field("goOnHint", &H::goOnHint);
  c.field("signalWarning", &H::signalWarning);
  c.field("driveInfo", &H::driveInfo);
  c.field("leverLabel", &H::leverLabel);
  c.field("failReason", &H::failReason);
  c.field("viewButton", &H::viewButton);
  c.field("maxSpeedLabel", &H::maxSpeedLabel);
  c.field("dragArea", &H::dragArea);
  c.field("fadePanel", &H::fadePanel);
}

}  // namespace gameplay
