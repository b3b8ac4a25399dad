// What the page may ask the running game, for its own scripts and for the browser tests that tap
// controls as a player would: the current scene and where a control is on the screen.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace {

engine::ObjectRef findActive(engine::Engine& e, const std::string& name) {
  for (engine::ObjectRef root : e.roots()) {
    engine::Object* r = root.tryGet();
    if (!r) continue;
    engine::ObjectRef found = r->name() == name ? root : r->findDescendant(name);
    if (found && found->activeInHierarchy()) return found;
  }
  return {};
}

}  // namespace

extern "C" {

/// The current scene's name ("" before the first one).
EMSCRIPTEN_KEEPALIVE const char* quorvel_scene() {
  static std::string name;
  engine::Engine* e = engine::Engine::currentOrNull();
  name = e ? e->sceneName() : "";
  return name.c_str();
}

/// "minX minY maxX maxY screenW screenH" in screen pixels (origin bottom-left) of the active object
/// named `name`, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* quorvel_rect(const char* name) {
  static char out[160];
  out[0] = 0;
  engine::Engine* e = engine::Engine::currentOrNull();
  if (!e || !name) return out;
  engine::ObjectRef o = findActive(*e, name);
  if (!o) return out;
  const engine::Rect r = e->ui().rectOf(*o);
  std::snprintf(out, sizeof out, "%g %g %g %g %g %g", r.min.x, r.min.y, r.max.x, r.max.y, e->ui().screenSize.x,
                e->ui().screenSize.y);
  return out;
}

}  // extern "C"
