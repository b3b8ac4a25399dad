/*
 * Finds the way on by taking the first live sign that is active and enabled.
 */
#include "gameplay/junction_sign.h"

#include "platform/engine/engine.h"

namespace gameplay {

void JunctionSign::describe(engine::ClassBuilder<JunctionSign>& c) {
  c.name("JunctionSign");
  c.value("leadsOn", &JunctionSign::leadsOn);
}

std::string JunctionSign::current(engine::Engine& e) {
  for (JunctionSign* s : e.liveComponents<JunctionSign>())
    if (s->isActiveAndEnabled()) return s->leadsOn;
  return {};
}

}  // namespace gameplay
