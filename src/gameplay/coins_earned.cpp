/*
 * Reads the stored coin balance once at start, then rewrites the label each frame it is active
 * with the gain since.
 */
#include "gameplay/coins_earned.h"

#include <string>

#include "state/progress_keys.h"

namespace gameplay {

void CoinsEarned::describe(engine::ClassBuilder<CoinsEarned>& c) {
  c.name("CoinsEarned");
  c.field("label", &CoinsEarned::label);
}

void CoinsEarned::onStart() { atStart_ = state::read(engine(), state::kCoins); }

void CoinsEarned::onUpdate() {
  engine::UiText* text = label.tryGet();
  if (!text || !text->object().activeInHierarchy()) return;
  const int64_t earned = int64_t(state::read(engine(), state::kCoins)) - atStart_;
  std::string shown;
  // From 500 to 800 gives "+300"; no gain or a loss leaves the text empty.
  if (earned > 0) shown.append(1, '+').append(std::to_string(earned));
  text->text = shown;
}

}  // namespace gameplay
