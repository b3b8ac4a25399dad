#include "gameplay/key_controls.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace gameplay {

void KeyControls::describe(engine::ClassBuilder<KeyControls>& c) { c.name("KeyControls"); }

void KeyControls::onUpdate() {
  rail::KeyboardInput* k = keys.tryGet();
  // While the kit's own keyboard driving is on, keys are its business.
  if (!k || !k->bindings || k->inputEnabled || !engine().input().anyKey()) return;
  const rail::KeyBindings& b = *k->bindings;
  engine::Engine& e = engine();
  const engine::Input& in = e.input();
  engine::Ui& ui = e.ui();
  const std::pair<const std::string*, engine::ObjectRef> presses[] = {
      {&b.engine, engineButton}, {&b.lights, lightsButton}, {&b.cabinLights, cabinLightsButton},
      {&b.horn, hornButton},     {&b.bell, bellButton},     {&b.cabinDoorRight, doorButton}};
  for (auto& [key, button] : presses)
    if (in.keyDown(*key)) ui.click(button);

  auto slider = [](engine::ObjectRef r) -> engine::UiSlider* {
    engine::Object* o = r.tryGet();
    return o ? o->find<engine::UiSlider>() : nullptr;
  };
  const float dt = float(e.time().unscaledDelta);
  if (auto* t = slider(throttle)) {
    if (in.key(b.forward)) ui.dragSlider(throttle, t->value + throttleRate * dt);
    if (in.key(b.reverse)) ui.dragSlider(throttle, t->value - throttleRate * dt);
    if (in.keyDown(b.brakes)) ui.dragSlider(throttle, 0);
  }
  if (auto* m = slider(maxSpeed)) {
    if (in.keyDown(b.speedUp)) ui.dragSlider(maxSpeed, m->value + b.speedStep);
    if (in.keyDown(b.speedDown)) ui.dragSlider(maxSpeed, m->value - b.speedStep);
  }
}

}  // namespace gameplay
