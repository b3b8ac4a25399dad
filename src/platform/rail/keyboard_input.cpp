// Keyboard driving: polls the bound keys each frame and drives the locomotive and doors beside it.
#include "platform/rail/keyboard_input.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/rail/door_controller.h"
#include "platform/rail/locomotive.h"

namespace rail {

void KeyboardInput::describe(engine::ClassBuilder<KeyboardInput>& c) {
  c.name("KeyboardInput");
  c.value("inputEnabled", &KeyboardInput::inputEnabled);
  // `argBool` runs before the assignment, so a missing or unconvertible argument faults and leaves
  // the flag as it was. Integers count too: 0 turns input off.
  c.op("setInputEnabled", std::function<void(KeyboardInput&, const engine::Args&)>(
                              [](KeyboardInput& k, const engine::Args& a) { k.inputEnabled = engine::argBool(a, 0); }));
}

void KeyboardInput::onUpdate() {
  if (!inputEnabled || !bindings) return;
  const KeyBindings& k = *bindings;
  const engine::Input& in = engine().input();
  // Locomotive and doors are looked up separately, so either works without the other.
  if (Locomotive* loco = object().find<Locomotive>()) {
    if (in.keyDown(k.engine)) loco->toggleEngine();
    const float dt = static_cast<float>(engine().time().delta);
    // Scaled by `dt`, so the rate does not depend on the frame rate: at 0.5 per second, going from
    // 0 to full takes 2 seconds. Releasing the key leaves the throttle where it is.
    if (in.key(k.forward)) loco->throttle = std::min(1.0f, loco->throttle + throttleRate * dt);
    if (in.key(k.reverse)) loco->throttle = std::max(-1.0f, loco->throttle - throttleRate * dt);
    if (in.keyDown(k.speedUp)) loco->maxSpeed += k.speedStep;
    // Clamped at 0: a maximum of 3 with a step of 5 becomes 0, not -2.
    if (in.keyDown(k.speedDown)) loco->maxSpeed = std::max(0.0f, loco->maxSpeed - k.speedStep);
    // Edges, not the held state, so the brakes others set are left alone while the key is up.
    if (in.keyDown(k.brakes)) loco->brakes = true;
    if (in.keyUp(k.brakes)) loco->brakes = false;
    if (in.keyDown(k.lights)) loco->toggleLights();
    if (in.keyDown(k.cabinLights)) loco->toggleCabinLights();
    if (in.keyDown(k.horn)) loco->honk();
    if (in.keyDown(k.bell)) loco->toggleBell();
  }
  if (DoorController* doors = object().find<DoorController>()) {
    // `setDoor` changes the reported state at once, so the next press reads the new state even
    // while the door still moves.
    if (in.keyDown(k.cabinDoorRight)) doors->setDoor(DoorController::kCabinRight, !doors->isCabinDoorRightOpen());
    if (in.keyDown(k.cabinDoorLeft)) doors->setDoor(DoorController::kCabinLeft, !doors->isCabinDoorLeftOpen());
    if (in.keyDown(k.passengerDoorsLeft)) doors->togglePassengerDoorsLeft();
    if (in.keyDown(k.passengerDoorsRight)) doors->togglePassengerDoorsRight();
  }
}

}  // namespace rail
