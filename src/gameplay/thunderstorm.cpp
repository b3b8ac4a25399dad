#include "gameplay/thunderstorm.h"

#include "gameplay/level_manager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"

namespace gameplay {

void Thunderstorm::describe(engine::ClassBuilder<Thunderstorm>& c) {
  c.name("Thunderstorm");
  c.value("strikes", std::function<engine::Value(Thunderstorm&)>(
                         [](Thunderstorm& t) -> engine::Value { return static_cast<int64_t>(t.strikes()); }));
}

void Thunderstorm::onEnable() {
  const LevelManager* lm = LevelManager::instance.tryGet();
  random_.state = seedOf(level >= 0 ? level : lm ? lm->level() : 0);
  untilNext_ = firstAfter + (longest - shortest) * 0.3f * random_.unit();
}

void Thunderstorm::onUpdate() {
  untilNext_ -= engine().time().delta;
  if (untilNext_ > 0) return;
  if (auto* sound = object().find<engine::AudioSource>()) sound->play();
  ++strikes_;
  // One strike in five has a second one hard behind it; the others leave the sky quiet a while.
  const float r = random_.unit();
  untilNext_ = r < 0.2f ? 0.6 + 0.8 * random_.unit() : shortest + (longest - shortest) * random_.unit();
}

}  // namespace gameplay
