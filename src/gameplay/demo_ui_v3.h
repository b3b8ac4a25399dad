// The driving panel: hands the sliders to the locomotive every frame, its buttons drive the train,
// and it writes the key-binding help text.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/rail/door_controller.h"
#include "platform/rail/keyboard_input.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class DemoUI_v3 final : public engine::Behaviour<DemoUI_v3> {
 public:
  static void describe(engine::ClassBuilder<DemoUI_v3>& c);

  /// The help text for `keys`, each line ended by `separator`.
  static std::string helpText(const engine::Strings& s, const rail::KeyBindings& keys, const std::string& separator);
  /// The platform's line separator, {0} of the help text.
  static constexpr const char* kLineSeparator = "\n";

  // Scene content, in declaration order.
  engine::Ref<rail::Locomotive> train;
  engine::Ref<engine::UiSlider> maxSpeedSlider;      // km/h
  engine::Ref<engine::UiSlider> accelerationSlider;  // throttle
  engine::Ref<engine::UiText> playerInputText;

  rail::DoorController* doorController() const { return _doorController.tryGet(); }
  rail::KeyboardInput* playerInput() const { return _playerInput.tryGet(); }

  /// Finds the door controller and keyboard input on the locomotive's object, writes the help text.
  void onStart() override;
  /// Maximum speed and throttle to the locomotive.
  void onUpdate() override;

  void ConfigureInputText();
  void ToggleEngine();
  void ToggleLights();
  void ToggleInternalLights();
  void Honk();
  void ToggleBell();
  void CabinDoor();

 private:
  engine::Ref<rail::DoorController> _doorController;
  engine::Ref<rail::KeyboardInput> _playerInput;
};

}  // namespace gameplay
