// The driving panel for the hand that drives: for a left-handed player the panel's own layout is
// mirrored (throttle and top speed on the left, the lever and switches on the right), and the hints
// that point at its controls with it. One layout in the file; the mirror is worked out from it.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class HandedPanel final : public engine::Behaviour<HandedPanel> {
 public:
  static void describe(engine::ClassBuilder<HandedPanel>& c);

  std::vector<engine::ObjectRef> panels;  // what is mirrored, each with everything below it
  /// Kept as the file lays them, inside a mirrored panel: words read left to right ("LEVEL 12").
  std::vector<engine::ObjectRef> kept;

  void onStart() override;
  bool mirrored() const { return mirrored_; }

 private:
  bool mirrored_ = false;
};

}  // namespace gameplay
