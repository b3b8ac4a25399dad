/*
 * Raises an image's opacity in a straight line from zero to `alpha`, starting over each time the
 * component is enabled.
 */
#include "gameplay/fade_in.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace gameplay {

void FadeIn::describe(engine::ClassBuilder<FadeIn>& c) {
  c.name("FadeIn");
  c.field("image", &FadeIn::image);
  c.value("alpha", std::function<engine::Value(FadeIn&)>([](FadeIn& f) -> engine::Value {
            const engine::UiImage* i = f.image.tryGet();
            return i ? double(i->color.w) : 0.0;
          }));
}

void FadeIn::onEnable() {
  age_ = 0;
  if (auto* i = image.tryGet()) i->color.w = 0;
}

void FadeIn::onUpdate() {
  age_ += static_cast<float>(engine().time().delta);
  // With 0.5 over 1.2 seconds, an age of 0.6 gives 0.25; a duration of zero or less goes straight
  // to `alpha`.
  if (auto* i = image.tryGet()) i->color.w = alpha * std::min(1.0f, seconds > 0 ? age_ / seconds : 1.0f);
}

}  // namespace gameplay
