// What an object is on a touch screen and on one driven by a mouse and keys: whether it shows there, and
// the words it says to a finger (tap BRAKE where a keyboard has Space). Settled each time the object
// shows, before it is drawn.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace gameplay {

class TouchVariant final : public engine::Behaviour<TouchVariant> {
 public:
  static void describe(engine::ClassBuilder<TouchVariant>& c);

  bool onTouch = true;    // shown on a touch screen
  bool onPointer = true;  // shown where a mouse and keys drive
  std::string key;        // on a touch screen, the string table's text shown instead of its own (or the first below it)

  void onEnable() override;
};

}  // namespace gameplay
