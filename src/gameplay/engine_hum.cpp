/*
 * Sets volume and pitch from the locomotive each frame; an engine switched off is muted, not
 * stopped.
 */
#include "gameplay/engine_hum.h"

#include <algorithm>
#include <cmath>

namespace gameplay {

void EngineHum::describe(engine::ClassBuilder<EngineHum>& c) { c.name("EngineHum"); }

void EngineHum::onUpdate() {
  rail::Locomotive* loco = train.tryGet();
  engine::AudioSource* s = source.tryGet();
  if (!loco || !s) return;
  s->volume = loco->engineOn ? volume : 0.0f;
  // Pitch runs from 0.8 at rest to 1.8 at 150 km/h and above, the same in reverse.
  s->pitch = 0.8f + std::min(1.0f, std::fabs(loco->speedKmh()) / 150.0f);
}

}  // namespace gameplay
