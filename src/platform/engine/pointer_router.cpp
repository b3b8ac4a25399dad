/*
 * Passes pointer events to the engine's input unless the overlay took the press; taken_ holds such
 * pointers from down() to up().
 */
#include "platform/engine/pointer_router.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace engine {

void PointerRouter::down(Engine& e, Vec2 pos, int pointer) {
  if (overlay_ && overlay_(pos, e.ui())) {
    taken_.insert(pointer);
    return;
  }
  e.input().pointerDown(pos, pointer);
}

void PointerRouter::move(Engine& e, Vec2 pos, int pointer) {
  if (!taken_.count(pointer)) e.input().pointerMove(pos, pointer);
}

void PointerRouter::up(Engine& e, Vec2 pos, int pointer) {
  // The release ends the overlay's hold and is swallowed too.
  if (taken_.erase(pointer)) return;
  e.input().pointerUp(pos, pointer);
}

}  // namespace engine
