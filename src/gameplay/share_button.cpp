/*
 * Forwards the share op to the app and keeps no state itself.
 */
#include "gameplay/share_button.h"

namespace gameplay {

void ShareButton::describe(engine::ClassBuilder<ShareButton>& c) {
  c.name("ShareButton");
  c.op("share", &ShareButton::share);
}

void ShareButton::share() { engine().app().askShare(); }

}  // namespace gameplay
