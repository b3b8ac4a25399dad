// A panel that darkens the view gradually each time it is shown, to a veil the scene still shows
// through: the end of a level fades in over the train rather than cutting it off.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace gameplay {

class FadeIn final : public engine::Behaviour<FadeIn> {
 public:
  static void describe(engine::ClassBuilder<FadeIn>& c);

  engine::Ref<engine::UiImage> image;
  float alpha = 0.5f;    // where it ends
  float seconds = 1.2f;  // game seconds to get there

  void onEnable() override;
  void onUpdate() override;

 private:
  float age_ = 0;
};

}  // namespace gameplay
