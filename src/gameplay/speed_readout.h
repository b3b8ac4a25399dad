// The speedometer of the driving panel: the locomotive's speed in whole km/h, with an R before it in reverse.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class SpeedReadout final : public engine::Behaviour<SpeedReadout> {
 public:
  static void describe(engine::ClassBuilder<SpeedReadout>& c);
  engine::Ref<rail::Locomotive> train;
  engine::Ref<engine::UiText> label;

  void onUpdate() override;

 private:
  int shown_ = -1;  // the text changes only when what it says does
  bool reverseShown_ = false;
};

}  // namespace gameplay
