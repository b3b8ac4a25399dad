// The level panel's pages: one grid of level tiles shown at a time, turned by two arrows, so every level
// is in reach on any screen with tiles a thumb can hit.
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
  /// Turns to the page holding `descendant`.
  bool revealChild(engine::Object& descendant) override;
};

}  // namespace menu
