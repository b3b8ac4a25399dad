// The loading screen's bar: moves from the pick on. It fills a first share while the menu waits before
// the load starts, follows the real progress of the load while the scene is built, and fills the rest
// during the wait before the new scene is let in.
#pragma once

#include "menu/gui_manager.h"

namespace menu {

class LoadingBar final : public engine::Behaviour<LoadingBar> {
 public:
  static void describe(engine::ClassBuilder<LoadingBar>& c);

  engine::Ref<GuiManager> menu;
  engine::Ref<engine::UiSlider> bar;  // range 0..1
  engine::Ref<engine::UiText> label;  // "Loading 40%"; optional

  static constexpr float kWaitShare = 0.3f, kBuildShare = 0.6f;  // the last 0.1 is the wait to activate
  /// The bar for `waited` seconds since the pick, the load's `built` share (0..1) and `settled` seconds
  /// since it was built.
  static float shown(double waited, float built, double settled);

  void onEnable() override;
  void onUpdate() override;

 private:
  double waited_ = 0, settled_ = 0;
};

}  // namespace menu
