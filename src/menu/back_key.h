// Escape in the menu does what a phone's back button does: it backs out of the panel on top, and on the
// main screen it opens the quit dialog.
#pragma once

#include "platform/engine/component.h"

namespace menu {

class BackKey final : public engine::Behaviour<BackKey> {
 public:
  static void describe(engine::ClassBuilder<BackKey>& c);

  /// One step back from what is shown now; nothing while a level loads.
  void back();

  void onUpdate() override;
};

}  // namespace menu
