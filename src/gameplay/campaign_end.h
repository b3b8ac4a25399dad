// The end of the line: the last level's complete panel offers no next level, and a level number that names
// no level of the scene (a next pressed past the last one, a stray stored value) goes back to the menu
// instead of setting up an empty world.
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class CampaignEnd final : public engine::Behaviour<CampaignEnd> {
 public:
  static void describe(engine::ClassBuilder<CampaignEnd>& c);

  engine::ObjectRef nextButton;    // hidden on the last level
  engine::ObjectRef endNote;       // shown in its place: every line is driven
  engine::ObjectRef loadingPanel;  // covers the screen while the menu loads

  /// Whether the level being set up is the last one; false before the scene starts.
  bool lastLevel() const { return last_; }

  void onStart() override;

 private:
  bool last_ = false;
};

}  // namespace gameplay
