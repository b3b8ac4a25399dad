// The loading screen's bar: shows the real progress of the menu's pending scene load.
#pragma once

#include "menu/gui_manager.h"

namespace menu {

class LoadingBar final : public engine::Behaviour<LoadingBar> {
 public:
  static void describe(engine::ClassBuilder<LoadingBar>& c);

  engine::Ref<GuiManager> menu;
  engine::Ref<engine::UiSlider> bar;   // range 0..1: the share of the scene built
  engine::Ref<engine::UiText> label;   // "Loading 40%"; optional

  void onUpdate() override;
};

}  // namespace menu
