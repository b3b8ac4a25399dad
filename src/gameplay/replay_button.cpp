/*
 * Offers one operation, play, which passes a replay request on to the application object.
 */
#include "gameplay/replay_button.h"

#include "platform/engine/engine.h"

namespace gameplay {

void ReplayButton::describe(engine::ClassBuilder<ReplayButton>& c) {
  c.name("ReplayButton");
  c.op("play", &ReplayButton::play);
}

void ReplayButton::play() { engine().app().askReplay(); }

}  // namespace gameplay
