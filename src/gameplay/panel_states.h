// The driving panel shows what it has switched: ENGINE, LIGHTS, CABIN, BELL and DOOR say on or off (and
// are lit while on), BRAKE is lit while the brakes hold, the maximum-speed slider shows its number and the lever's
// label says which way the junction is set, also after the lever has sprung back.
#pragma once

#include <array>
#include <string>

#include "platform/engine/engine.h"
#include "platform/rail/door_controller.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class PanelStates final : public engine::Behaviour<PanelStates> {
 public:
  static void describe(engine::ClassBuilder<PanelStates>& c);

  engine::Ref<rail::Locomotive> train;
  engine::Ref<rail::DoorController> doors;
  engine::ObjectRef engineButton, lightsButton, cabinLightsButton, bellButton, doorButton, brakeButton;
  engine::ObjectRef maxSpeed, maxSpeedLabel, leverLabel;

  /// Which way the junction of the level being played is set: "LEFT", "STRAIGHT" or "RIGHT"; empty on a
  /// level without a junction.
  static std::string junctionSetting();

  void onStart() override;
  void onUpdate() override;

 private:
  static constexpr size_t kButtons = 6;
  void lit(size_t i, engine::ObjectRef button, bool on);
  std::array<engine::Vec4, kButtons> base_{};
};

}  // namespace gameplay
