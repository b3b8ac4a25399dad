// The complete panel's "Share run": asks the launch to hand the run just driven on (a link in the
// browser, the run's file on the desktop).
#pragma once

#include "platform/engine/engine.h"

namespace gameplay {

class ShareButton final : public engine::Behaviour<ShareButton> {
 public:
  static void describe(engine::ClassBuilder<ShareButton>& c);

  void share();
};

}  // namespace gameplay
