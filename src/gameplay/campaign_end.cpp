/*
 * Checks once, at scene start, the level manager's current level against its list, numbered from
 * 1: a number outside the list loads the menu, and the last one swaps the next button for the end
 * note.
 */
#include "gameplay/campaign_end.h"

#include <string>

#include "gameplay/level_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace gameplay {

void CampaignEnd::describe(engine::ClassBuilder<CampaignEnd>& c) {
  c.name("CampaignEnd");
  c.field("nextButton", &CampaignEnd::nextButton);
  c.field("endNote", &CampaignEnd::endNote);
  c.field("loadingPanel", &CampaignEnd::loadingPanel);
  c.value("lastLevel", &CampaignEnd::last_);
}

void CampaignEnd::onStart() {
  LevelManager& lm = *LevelManager::instance;
  const int32_t level = lm.level();
  const auto count = static_cast<int32_t>(lm.levels.size());
  if (level < 1 || level > count) {
    // Runs before the first frame is drawn, so the empty world is never seen.
    engine().app().log.write("level " + std::to_string(level) + " is not one of the " + std::to_string(count) +
                             " levels: back to the menu");
    loadingPanel->setActive(true);
    engine().loadSceneAsync("MainMenu");
    return;
  }
  // With 30 levels, level 30 sets this and 29 does not; a number outside the list has already
  // returned, leaving it false.
  last_ = level == count;
  if (last_) {
    nextButton->setActive(false);
    endNote->setActive(true);
  }
}

}  // namespace gameplay
