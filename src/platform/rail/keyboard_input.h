// The keyboard-input component: key bindings and an input-enabled flag.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace rail {

/// Key names as in the engine's key enumeration ("E", "PageUp", "Space", "Alpha2", ...).
struct KeyBindings {
  std::string engine = "E";
  std::string forward = "W";
  std::string reverse = "S";
  std::string speedUp = "PageUp";
  std::string speedDown = "PageDown";
  std::string brakes = "Space";
  std::string lights = "L";
  std::string cabinLights = "I";
  std::string horn = "H";
  std::string bell = "B";
  std::string cabinDoorRight = "Alpha2";
  std::string cabinDoorLeft = "Alpha1";
  std::string passengerDoorsLeft = "Alpha3";
  std::string passengerDoorsRight = "Alpha4";
  float speedStep = 5;
};

/// While input is enabled the keys drive the locomotive on the same object, every frame: the engine key
/// flips the engine flag (it does not release a kinematic root), forward/reverse held move the throttle
/// by `throttleRate` per game second, speed +/- step the maximum speed by `speedStep` (never below 0),
/// the brakes key holds the brakes while down, the others toggle lights, cabin lights, bell, sound the
/// horn and open or close the doors of the DoorController on the same object. Without bindings nothing.
class KeyboardInput final : public engine::Behaviour<KeyboardInput> {
 public:
  static void describe(engine::ClassBuilder<KeyboardInput>& c);
  std::optional<KeyBindings> bindings = KeyBindings{};
  bool inputEnabled = false;
  float throttleRate = 0.5f;  // throttle per game second while forward or reverse is held

  void onUpdate() override;
};

}  // namespace rail
