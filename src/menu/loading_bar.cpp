/*
 * Turns two clocks and the load's progress into one slider value. Each frame adds its delta to the
 * time waited, and to the time settled once the load counts as built. Enabling sets both clocks
 * back to zero.
 */
#include "menu/loading_bar.h"
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

namespace menu {

void LoadingBar::describe(engine::ClassBuilder<LoadingBar>& c) {
  c.name("LoadingBar");
  c.field("menu", &LoadingBar::menu);
  c.field("bar", &LoadingBar::bar);
  c.field("label", &LoadingBar::label);
}

float LoadingBar::shown(double waited, float built, double settled) {
  const float wait = std::clamp(float(waited / GuiManager::kLoadStartWait), 0.0f, 1.0f);
  const float rest = std::clamp(float(settled / GuiManager::kActivateWait), 0.0f, 1.0f);
  // With the wait over, half the scene built and nothing settled, this gives 0.3 + 0.6 * 0.5 + 0 =
  // 0.6. Clamping each part keeps the sum within 0 to 1.
  return kWaitShare * wait + kBuildShare * std::clamp(built, 0.0f, 1.0f) + (1 - kWaitShare - kBuildShare) * rest;
}

void LoadingBar::onEnable() { waited_ = settled_ = 0; }

void LoadingBar::onUpdate() {
  const double dt = engine().time().delta;
  waited_ += dt;
  // Built means 0.9 in the load's own terms; until the load starts nothing is built.
  const auto& sync = menu->sync;
  const float built = sync ? std::clamp(sync->progress / GuiManager::kLoadedProgress, 0.0f, 1.0f) : 0.0f;
  if (built >= 1) settled_ += dt;
  bar->value = shown(waited_, built, settled_);
  if (engine::UiText* t = label.tryGet())
    t->text = engine().strings().format("menu.loading", {std::to_string(std::lround(bar->value * 100))});
}

}  // namespace menu
