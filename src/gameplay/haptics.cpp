/*
 * Buzzes once as the horn begins to sound. pulse checks the vibration setting at each call, so a
 * change applies at once.
 */
#include "gameplay/haptics.h"

#include "state/progress_keys.h"

namespace gameplay {

void Haptics::describe(engine::ClassBuilder<Haptics>& c) { c.name("Haptics"); }

void Haptics::pulse(int milliseconds) {
  if (state::vibrationOn()) engine::engine().app().vibrate(milliseconds);
}

void Haptics::onUpdate() {
  const rail::Locomotive* loco = train.tryGet();
  const bool horn = loco && loco->hornPlaying();
  // Comparing with the last frame keeps a held horn from buzzing again.
  if (horn && !hornWas_) pulse(kHornMs);
  hornWas_ = horn;
}

}  // namespace gameplay
