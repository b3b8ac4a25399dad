#include "menu/loading_bar.h"

#include <algorithm>
#include <cmath>

namespace menu {

void LoadingBar::describe(engine::ClassBuilder<LoadingBar>& c) {
  c.name("LoadingBar");
  c.field("bar", &LoadingBar::bar);
}

void LoadingBar::onUpdate() {
  // Built means 0.9 in the load's own terms; until the load starts nothing is built.
  const auto& sync = menu->sync;
  const float built = sync ? std::clamp(sync->progress / GuiManager::kLoadedProgress, 0.0f, 1.0f) : 0.0f;
  bar->value = built;
  if (engine::UiText* t = label.tryGet()) t->text = "Loading " + std::to_string(std::lround(built * 100)) + "%";
}

}  // namespace menu
