/*
 * Copies this component's moon direction into each live environment look every frame, so a look
 * that goes live later gets it too.
 */
#include "gameplay/night_sky.h"

#include "platform/engine/engine.h"
#include "platform/engine/render_components.h"

namespace gameplay {

void NightSky::describe(engine::ClassBuilder<NightSky>& c) { c.name("NightSky"); }

void NightSky::onUpdate() {
  engine().forEachLive<engine::EnvironmentLook>(
      [&](engine::EnvironmentLook& look) { look.moonDirection = moonDirection; });
}

}  // namespace gameplay
