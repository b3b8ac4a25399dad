/*
 * Passes its own enabling and disabling on to the listed objects, skipping entries whose object
 * can no longer be found.
 */
#include "gameplay/companions.h"

namespace gameplay {

void Companions::describe(engine::ClassBuilder<Companions>& c) {
  c.name("Companions");
  c.field("objects", &Companions::objects);
}

void Companions::onEnable() {
  for (engine::ObjectRef o : objects)
    if (auto* p = o.tryGet()) p->setActive(true);
}

void Companions::onDisable() {
  for (engine::ObjectRef o : objects)
    if (auto* p = o.tryGet()) p->setActive(false);
}

}  // namespace gameplay
