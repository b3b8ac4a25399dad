/*
 * Each time the object is enabled, the screen kind decides whether it stays on, and on a touch
 * screen a non-empty key replaces its words.
 */
#include "gameplay/touch_variant.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace gameplay {

void TouchVariant::describe(engine::ClassBuilder<TouchVariant>& c) {
  c.name("TouchVariant");
  c.value("onTouch", &TouchVariant::onTouch);
  c.value("onPointer", &TouchVariant::onPointer);
  c.value("key", &TouchVariant::key);
}

namespace {
// Depth first: the object's own text wins, then the first found among its children in order; null
// when there is none.
engine::UiText* textBelow(engine::Object& o) {
  if (auto* t = o.find<engine::UiText>()) return t;
  for (engine::ObjectRef c : o.children())
    if (engine::Object* co = c.tryGet())
      if (engine::UiText* t = textBelow(*co)) return t;
  return nullptr;
}
}  // namespace

void TouchVariant::onEnable() {
  const bool touch = engine().ui().screen().touch;
  if (!(touch ? onTouch : onPointer)) {
    object().setActive(false);
    return;
  }
  // With a mouse and keys, or an empty key, the text stays as it was.
  if (touch && !key.empty())
    if (engine::UiText* t = textBelow(object())) {
      t->key = key;  // a later language relabels it as it does the file's own
      t->text = engine().strings().text(key);
    }
}

}  // namespace gameplay
