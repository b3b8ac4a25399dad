// The level panel's pages: one grid of level tiles shown at a time, turned by two arrows or a sideways
// swipe, so every level is in reach on any screen with tiles a thumb can hit.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace menu {

class LevelPages final : public engine::Behaviour<LevelPages> {
 public:
  static void describe(engine::ClassBuilder<LevelPages>& c);

  std::vector<engine::ObjectRef> pages;
  engine::ObjectRef previousButton, nextButton;
  engine::Ref<engine::UiText> label;  // "2 / 5"; optional
  int page = 0;

  void nextPage();
  void previousPage();
  /// Shows page `k` (clamped), hiding the others.
  void showPage(int k);
  /// The panel opens on the page of the furthest level open to the player.
  void onEnable() override;
  /// A sideways swipe across the panel turns one page, the way the finger pulls it.
  void onUpdate() override;
  /// Turns to the page holding `descendant`.
  bool revealChild(engine::Object& descendant) override;

 private:
  engine::Vec2 swipeFrom_{0, 0};
  bool swiping_ = false;
};

}  // namespace menu
