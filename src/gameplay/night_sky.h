// Where a level's moon stands: low over the way the line heads, so the driver has it ahead. Written into
// the environment shown with the level, every frame (cheap: one look is live).
#pragma once

#include "platform/engine/component.h"

namespace gameplay {

class NightSky final : public engine::Behaviour<NightSky> {
 public:
  static void describe(engine::ClassBuilder<NightSky>& c);

  engine::Vec3 moonDirection{0, 0, 0};

  void onUpdate() override;
};

}  // namespace gameplay
