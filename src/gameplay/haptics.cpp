/*
 * Vibrates the device when the player's setting allows it, and watches the horn from frame to
 * frame.
 */
#include "gameplay/haptics.h"

#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void Haptics::describe(engine::ClassBuilder<Haptics>& c) { c.name("Haptics"); }

void Haptics::pulse(engine::Engine& e, int milliseconds) {
  if (state::vibrationOn(e)) e.app().vibrate(milliseconds);
}

void Haptics::onUpdate() {
  const rail::Locomotive* loco = train.tryGet();
  const bool horn = loco && loco->hornPlaying();
  // Fires on the change from silent to sounding, so a held horn gives one pulse.
  if (horn && !hornWas_) pulse(engine(), kHornMs);
  hornWas_ = horn;
}

}  // namespace gameplay
