// Keyboard keys work the on-screen driving panel, so keys and touches drive the train through the same
// controls. The keys are those of the train's key bindings (the ones the help label lists).
#pragma once

#include "platform/engine/component.h"
#include "platform/rail/keyboard_input.h"

namespace gameplay {

class KeyControls final : public engine::Behaviour<KeyControls> {
 public:
  static void describe(engine::ClassBuilder<KeyControls>& c);

  engine::Ref<rail::KeyboardInput> keys;
  engine::ObjectRef engineButton, lightsButton, cabinLightsButton, hornButton, bellButton, doorButton;
  engine::ObjectRef throttle, maxSpeed;
  float throttleRate = 0.8f;  // throttle units per second while forward or reverse is held

  void onUpdate() override;
};

}  // namespace gameplay
