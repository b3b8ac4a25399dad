// A tap on a locked level says what opens it, for a moment, instead of doing nothing.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace menu {

class LockNotice final : public engine::Behaviour<LockNotice> {
 public:
  static void describe(engine::ClassBuilder<LockNotice>& c);

  engine::ObjectRef notice;  // shown for `seconds` after a tap
  engine::Ref<engine::UiText> text;
  double seconds = 2;

  /// The locked level `level` was tapped.
  void tell(int32_t level);
  void hide();
};

}  // namespace menu
