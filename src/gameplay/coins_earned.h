// What the level earned, shown beside the balance on the level-complete menu ("+300"): the balance now
// less the balance when the level began, shown once the label is on screen.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace gameplay {

class CoinsEarned final : public engine::Behaviour<CoinsEarned> {
 public:
  static void describe(engine::ClassBuilder<CoinsEarned>& c);

  engine::Ref<engine::UiText> label;

  void onStart() override;
  void onUpdate() override;

 private:
  int32_t atStart_ = 0;
};

}  // namespace gameplay
