/*
 * Decides whether a sound plays from the real-time clock alone, without asking the output.
 */
#include "platform/engine/audio_source.h"

#include "platform/engine/engine.h"

namespace engine {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.name("AudioSource");
  c.value("playing", std::function<Value(AudioSource&)>([](AudioSource& s) -> Value { return s.isPlaying(); }));
}

void AudioSource::play() {
  playing_ = true;
  startedAt_ = engine().time().unscaledNow;
  // SoundOutput::update() compares this count, so a replay during a play still restarts the voice.
  ++plays_;
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  // playing_ stays true after a single play runs out; the clock ends it.
  return loop || playTime() < length;
}

double AudioSource::playTime() const { return engine().time().unscaledNow - startedAt_; }

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

}  // namespace engine
