#include "gameplay/screen_wake.h"

#include "platform/engine/engine.h"

namespace gameplay {

void ScreenWake::describe(engine::ClassBuilder<ScreenWake>& c) {
  c.name("ScreenWake");
  c.field("player", &ScreenWake::player);
  c.field("controls", &ScreenWake::controls);
  c.field("loadingPanel", &ScreenWake::loadingPanel);
}

namespace {
bool wakeShown(const engine::ObjectRef& r) {
  const engine::Object* o = r.tryGet();
  return o && o->activeInHierarchy();
}
}  // namespace

void ScreenWake::onUpdate() {
  engine().app().setDriving(wakeShown(player) && wakeShown(controls) && !wakeShown(loadingPanel));
}

// Leaving the scene (or the component going away) is never driving.
void ScreenWake::onDisable() { engine().app().setDriving(false); }

}  // namespace gameplay
