/*
 * Turns keys into clicks and slider drags on the driving panel, and works the locomotive's brakes
 * directly. Each frame onUpdate ends in brake, which fullBrake also calls for the on-screen
 * button. The two share braking_: a press sets it, and later frames keep the brake on until the
 * throttle is moved or the train stands.
 */
#include "gameplay/key_controls.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

void KeyControls::describe(engine::ClassBuilder<KeyControls>& c) {
  c.name("KeyControls");
  c.field("engineButton", &KeyControls::engineButton);
  c.field("lightsButton", &KeyControls::lightsButton);
  c.field("cabinLightsButton", &KeyControls::cabinLightsButton);
  c.field("hornButton", &KeyControls::hornButton);
  c.field("bellButton", &KeyControls::bellButton);
  c.field("doorButton", &KeyControls::doorButton);
  c.field("throttle", &KeyControls::throttle);
  c.field("maxSpeed", &KeyControls::maxSpeed);
  c.field("pauseButton", &KeyControls::pauseButton);
  c.field("resumeButton", &KeyControls::resumeButton);
  c.field("viewButton", &KeyControls::viewButton);
  c.field("brakeButton", &KeyControls::brakeButton);
  c.op("fullBrake", &KeyControls::fullBrake);
  c.value("braking", &KeyControls::braking_);
}

void KeyControls::onUpdate() {
  rail::KeyboardInput* k = keys.tryGet();
  // While the kit's own keyboard driving is on, keys are its business.
  if (!k || k->inputEnabled) return;
  engine::Engine& e = engine();
  const engine::Input& in = e.input();
  if (!k->bindings || !in.anyKey()) {
    // A brake put on by the button is let go of as the key's is.
    brake(k->bindings ? &*k->bindings : nullptr, false);
    return;
  }
  const rail::KeyBindings& b = *k->bindings;
  engine::Ui& ui = e.ui();
  // Resume is tried first and pause follows when that click is refused, so one press does not do
  // both.
  if (in.keyDown("Escape")) {
    // Back: pause while driving, resume while paused; a press the screen cannot take does nothing.
    if (!ui.click(resumeButton)) ui.click(pauseButton);
  }
  if (in.keyDown("C")) ui.click(viewButton);
  const std::pair<const std::string*, engine::ObjectRef> presses[] = {
      {&b.engine, engineButton}, {&b.lights, lightsButton}, {&b.cabinLights, cabinLightsButton},
      {&b.horn, hornButton},     {&b.bell, bellButton},     {&b.cabinDoorRight, doorButton}};
  for (auto& [key, button] : presses)
    if (in.keyDown(*key)) ui.click(button);

  auto slider = [](engine::ObjectRef r) -> engine::UiSlider* {
    engine::Object* o = r.tryGet();
    return o ? o->find<engine::UiSlider>() : nullptr;
  };
  // Unscaled time keeps the slider's pace the same whatever the game's time scale: a key held for
  // half a second moves it by half of throttleRate.
  const float dt = float(e.time().unscaledDelta);
  if (auto* t = slider(throttle)) {
    if (in.key(b.forward)) ui.dragSlider(throttle, t->value + throttleRate * dt);
    if (in.key(b.reverse)) ui.dragSlider(throttle, t->value - throttleRate * dt);
  }
  if (auto* m = slider(maxSpeed)) {
    if (in.keyDown(b.speedUp)) ui.dragSlider(maxSpeed, m->value + b.speedStep);
    if (in.keyDown(b.speedDown)) ui.dragSlider(maxSpeed, m->value - b.speedStep);
  }
  // Called without a new press too, because the brake's release is worked out there.
  brake(&b, in.keyDown(b.brakes));
}

// Passes no bindings, so no held key keeps this brake on: on a standing train it is set and let go
// within the same call.
void KeyControls::fullBrake() { brake(nullptr, true); }

void KeyControls::brake(const rail::KeyBindings* b, bool pressed) {
  rail::KeyboardInput* k = keys.tryGet();
  rail::Locomotive* loco = k ? k->object().find<rail::Locomotive>() : nullptr;
  if (!loco) return;
  engine::Ui& ui = engine().ui();
  if (pressed) {
    // A held train or a hidden panel takes no brake, as it takes no other key.
    if (!ui.dragSlider(throttle, 0)) return;
    braking_ = true;
  }
  // With no brake put on from here, the locomotive's own brake state is left untouched.
  if (!braking_) return;
  const engine::Input& in = engine().input();
  engine::Object* t = throttle.tryGet();
  const engine::UiSlider* s = t ? t->find<engine::UiSlider>() : nullptr;
  const bool throttled = s && s->value != 0;
  // At 30 km/h with the throttle at 0 the brake stays on after the key is let go. At 0 km/h it
  // stays while the key is held and comes off once it is up.
  const bool standing = loco->speedKmh() == 0 && !(b && in.key(b->brakes));
  if (throttled || standing) braking_ = false;
  // On release this writes false once; later frames return above before reaching it.
  loco->brakes = braking_;
}

}  // namespace gameplay
