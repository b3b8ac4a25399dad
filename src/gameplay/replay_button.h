// The complete and fail panels' "Replay": asks the launch to play the run just driven back, exactly.
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class ReplayButton final : public engine::Behaviour<ReplayButton> {
 public:
  static void describe(engine::ClassBuilder<ReplayButton>& c);

  void play();
};

}  // namespace gameplay
