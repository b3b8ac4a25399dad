#include "gameplay/sound_captions.h"

#include <algorithm>

#include "gameplay/trsffic_light.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void SoundCaptions::describe(engine::ClassBuilder<SoundCaptions>& c) {
  c.name("SoundCaptions");
  c.field("box", &SoundCaptions::box);
  c.field("label", &SoundCaptions::label);
  c.value("shown",
          std::function<engine::Value(SoundCaptions&)>([](SoundCaptions& s) -> engine::Value { return s.shown(); }));
}

void SoundCaptions::say(const std::string& key, double now) {
  // The same cue again (a second horn) keeps its line and its place, for longer.
  std::erase_if(lines_, [&](const Line& l) { return l.key == key; });
  lines_.push_back({key, now + kShownSeconds});
  if (lines_.size() > kLines) lines_.erase(lines_.begin());
}

void SoundCaptions::onUpdate() {
  engine::Engine& e = engine();
  const double now = e.time().unscaledNow;
  const bool on = state::captionsOn(engine());
  const engine::Strings& s = e.strings();
  // Every play that starts is a cue: a sound seen for the first time while it plays has just begun.
  e.forEachLive<engine::AudioSource>([&](engine::AudioSource& a) {
    if (a.id().index >= sounds_.size()) sounds_.resize(a.id().index + 1);
    Seen& seen = sounds_[a.id().index];
    if (seen.generation != a.id().generation) seen = {a.id().generation, a.playCount() - (a.isPlaying() ? 1 : 0)};
    if (a.playCount() != seen.plays && a.isPlaying() && on && s.has("caption." + a.clip)) say("caption." + a.clip, now);
    seen.plays = a.playCount();
  });
  // A signal makes no sound of its own: its turning green is the cue.
  e.forEachLive<TrsfficLight>([&](TrsfficLight& light) {
    const engine::Object* g = light.greenLight.tryGet();
    const bool green = g && g->activeSelf();
    const uint32_t i = light.id().index;
    if (i >= greens_.size()) greens_.resize(i + 1, -1);
    if (greens_[i] >= 0 && green && greens_[i] == 0 && on) say("caption.signal", now);
    greens_[i] = green ? 1 : 0;
  });
  std::erase_if(lines_, [&](const Line& l) { return l.until <= now || !on; });
  if (engine::UiText* t = label.tryGet()) {
    const std::string text = shown();
    if (t->text != text) t->text = text;
  }
  if (engine::Object* b = box.tryGet(); b && b->activeSelf() != !lines_.empty()) b->setActive(!lines_.empty());
}

std::string SoundCaptions::shown() const {
  std::string out;
  for (const Line& l : lines_) out += (out.empty() ? "" : "\n") + engine().strings().text(l.key);
  return out;
}

}  // namespace gameplay
