// Keyboard keys work the on-screen driving panel, so keys and touches drive the train through the same
// controls. The keys are those of the train's key bindings (the ones the help label lists), plus Escape,
// which pauses (and resumes) as a phone's back button does.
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
  engine::ObjectRef pauseButton, resumeButton, viewButton;  // Escape; C cycles the camera views
  engine::ObjectRef brakeButton;                            // the touch screen's brakes key; a keyboard has Space
  float throttleRate = 0.8f;  // throttle units per second while forward or reverse is held

  void onUpdate() override;

  /// The brake button: the brakes key's full brake, throttle to 0 and the kit's brakes on until the train
  /// stands or is throttled again.
  void fullBrake();

 private:
  // The brakes key puts the kit's brakes on with a tap: they hold until the train stands or the driver
  // throttles again, so a tap at speed is a full stop.
  void brake(const rail::KeyBindings* b, bool pressed);
  bool braking_ = false;
};

}  // namespace gameplay
