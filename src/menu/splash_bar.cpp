#include "menu/splash_bar.h"

#include "platform/engine/engine.h"

#include <algorithm>

namespace menu {

void SplashBar::describe(engine::ClassBuilder<SplashBar>& c) {
  c.name("SplashBar");
  c.field("bar", &SplashBar::bar);
}

void SplashBar::onUpdate() {
  // Game time, as the splash's own delayed calls count it.
  elapsed_ += engine().time().delta;
  if (engine::UiSlider* s = bar.tryGet()) s->value = float(std::clamp(elapsed_ / seconds, 0.0, 1.0));
}

}  // namespace menu
