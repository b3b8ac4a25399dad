/*
 * Ties the driving panel's widgets to one locomotive. At start it looks up the door controller and
 * keyboard input on the locomotive's object, which the help text and the door button then depend
 * on. Each frame the slider values are copied to the locomotive unless keyboard input is enabled,
 * while the button operations act at once when called. The locomotive and widget references are
 * resolved at each use, so an absent one just skips its step.
 */
#include "gameplay/demo_ui_v3.h"

#include "gameplay/level_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace gameplay {

void DemoUI_v3::describe(engine::ClassBuilder<DemoUI_v3>& c) {
  c.name("DemoUI_v3");
  c.field("train", &DemoUI_v3::train);
  c.field("maxSpeedSlider", &DemoUI_v3::maxSpeedSlider);
  c.field("accelerationSlider", &DemoUI_v3::accelerationSlider);
  c.field("playerInputText", &DemoUI_v3::playerInputText);
  c.field("_doorController", &DemoUI_v3::_doorController);
  c.field("_playerInput", &DemoUI_v3::_playerInput);
  c.op("ConfigureInputText", &DemoUI_v3::ConfigureInputText);
  c.op("ToggleEngine", &DemoUI_v3::ToggleEngine);
  c.op("ToggleLights", &DemoUI_v3::ToggleLights);
  c.op("ToggleInternalLights", &DemoUI_v3::ToggleInternalLights);
  c.op("Honk", &DemoUI_v3::Honk);
  c.op("ToggleBell", &DemoUI_v3::ToggleBell);
  c.op("CabinDoor", &DemoUI_v3::CabinDoor);
}

// The table sets the order of the lines and points at the strings in `k`, so nothing is copied
// until formatting. The separator also follows the last line.
std::string DemoUI_v3::helpText(const engine::Strings& s, const rail::KeyBindings& k, const std::string& sep) {
  const std::pair<const char*, const std::string*> lines[] = {
      {"keys.engine", &k.engine},    {"keys.forward", &k.forward},           {"keys.reverse", &k.reverse},
      {"keys.speed_up", &k.speedUp}, {"keys.speed_down", &k.speedDown},      {"keys.brakes", &k.brakes},
      {"keys.lights", &k.lights},    {"keys.cabin_lights", &k.cabinLights},  {"keys.horn", &k.horn},
      {"keys.bell", &k.bell},        {"keys.cabin_door", &k.cabinDoorRight},
  };
  std::string out;
  for (const auto& [label, key] : lines) out += s.format(label, {*key}) + sep;
  return out;
}

void DemoUI_v3::onStart() {
  rail::Locomotive* loco = train.tryGet();
  if (!loco) return;
  _doorController = loco->object().find<rail::DoorController>();
  _playerInput = loco->object().find<rail::KeyboardInput>();
  // Has to come after both lookups: without a keyboard input it returns and leaves the label as it
  // was.
  ConfigureInputText();
}

void DemoUI_v3::onUpdate() {
  rail::Locomotive* loco = train.tryGet();
  if (!loco) return;
  // With keyboard input on, the keys own the locomotive and the sliders are left out.
  if (rail::KeyboardInput* keys = _playerInput.tryGet(); keys && keys->inputEnabled) return;
  // Written every frame, so while the sliders are in charge a limit set elsewhere lasts only until
  // the next update.
  if (engine::UiSlider* s = maxSpeedSlider.tryGet()) loco->maxSpeed = s->value;
  if (engine::UiSlider* s = accelerationSlider.tryGet()) loco->throttle = s->value;
}

void DemoUI_v3::ConfigureInputText() {
  engine::UiText* label = playerInputText.tryGet();
  rail::KeyboardInput* keys = _playerInput.tryGet();
  if (!label || !keys || !keys->bindings) return;
  label->text = helpText(engine().strings(), *keys->bindings, kLineSeparator);
}

void DemoUI_v3::ToggleEngine() {
  // Also ends the level-1 stop tutorial and releases a held train, on every press.
  engine().time().scale = 1.0;
  // These steps come before the locomotive check, so they take effect even when `train` is empty.
  LevelManager::instance->StopHand->setActive(false);
  LevelManager::instance->player->get<engine::RigidBody>().isKinematic = false;
  if (rail::Locomotive* loco = train.tryGet()) loco->toggleEngine();
}

void DemoUI_v3::ToggleLights() {
  if (rail::Locomotive* loco = train.tryGet()) loco->toggleLights();
}

void DemoUI_v3::ToggleInternalLights() {
  if (rail::Locomotive* loco = train.tryGet()) loco->toggleCabinLights();
}

void DemoUI_v3::Honk() {
  if (rail::Locomotive* loco = train.tryGet()) loco->honk();
}

void DemoUI_v3::ToggleBell() {
  if (rail::Locomotive* loco = train.tryGet()) loco->toggleBell();
}

void DemoUI_v3::CabinDoor() {
  rail::DoorController* doors = _doorController.tryGet();
  if (!doors) return;
  // The door's state is asked of the controller rather than kept here, so the button stays right
  // when something else has moved the door.
  if (doors->isCabinDoorRightOpen())
    doors->closeCabinDoorRight();
  else
    doors->openCabinDoorRight();
}

}  // namespace gameplay
