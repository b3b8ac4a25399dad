// The splash's bar: fills with the splash's own time, reaching the end when the menu is due.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace menu {

class SplashBar final : public engine::Behaviour<SplashBar> {
 public:
  static void describe(engine::ClassBuilder<SplashBar>& c);

  engine::Ref<engine::UiSlider> bar;  // range 0..1
  double seconds = 3.5;               // until the menu's load starts

  void onUpdate() override;

 private:
  double elapsed_ = 0;
};

}  // namespace menu
