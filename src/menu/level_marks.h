// The finished levels' marks on the level panel: a level the player has driven to the end carries a
// tick, so what is done and what is still to do can be told apart at a glance.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace menu {

class LevelMarks final : public engine::Behaviour<LevelMarks> {
 public:
  static void describe(engine::ClassBuilder<LevelMarks>& c);

  /// One mark per level, level 1 first.
  std::vector<engine::ObjectRef> marks;

  /// Shows the marks of levels 1 to "LevelPlayed" (the levels finished) and hides the others.
  void onEnable() override;
};

}  // namespace menu
