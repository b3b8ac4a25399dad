#include "platform/render/lightning.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/clips.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/render_components.h"

namespace render {

bool Lightning::update(engine::Engine& e, double dt) {
  sinceStrike_ += dt;
  bool strike = false;

  // The stormy weathers name their thunder; the first one's is what a strike of our own asks for.
  bool stormy = false, gentle = false;
  std::vector<std::string> clips;
  e.forEachLive<engine::Weather>([&](engine::Weather& w) {
    if (!w.lightning) return;
    stormy = true;
    gentle = gentle || w.gentleLightning;
    if (!w.thunderClip.empty() && std::find(clips.begin(), clips.end(), w.thunderClip) == clips.end())
      clips.push_back(w.thunderClip);
  });
  thunderClip_ = clips.empty() ? std::string() : clips.front();
  gentle_ = gentle;

  // A thunder sound that starts (or loops round) is a strike seen with it.
  bool anyThunder = false;
  e.forEachLive<engine::AudioSource>([&](engine::AudioSource& s) {
    if (std::find(clips.begin(), clips.end(), s.clip) == clips.end()) return;
    anyThunder = true;
    const double clip = audio::clipSeconds(s.clip);
    Seen& seen = thunder_[s.id().index];
    const bool playing = s.isPlaying() && !e.audio().paused;
    const long long loops = playing ? static_cast<long long>(std::floor(s.playTime() / clip)) : 0;
    if (seen.generation != s.id().generation) seen = {s.id().generation, s.playCount(), loops, false};
    if (playing && (!seen.playing || s.playCount() != seen.plays || loops != seen.loops)) strike = true;
    seen.plays = s.playCount();
    seen.loops = loops;
    seen.playing = playing;
  });

  ownStrike_ = false;
  if (stormy && !anyThunder && !e.audio().paused) {
    untilNext_ -= dt;
    if (untilNext_ <= 0) {
      untilNext_ = 6.0 + 7.0 * random_.unit();
      strike = true;
      ownStrike_ = true;
    }
  }
  // A gentle sky already brightening does not start again: a second strike close behind stays one swell.
  if (strike && !(gentle_ && sinceStrike_ < kGentleRise + kGentleFall)) sinceStrike_ = 0;
  return strike;
}

float Lightning::flash() const {
  // Two bright flickers and a fading afterglow.
  const double t = sinceStrike_;
  if (gentle_) {
    if (t < kGentleRise) return static_cast<float>(kGentlePeak * t / kGentleRise);
    if (t < kGentleRise + kGentleFall) return static_cast<float>(kGentlePeak * (1 - (t - kGentleRise) / kGentleFall));
    return 0.0f;
  }
  if (t < 0.07) return 1.0f;
  if (t < 0.14) return 0.25f;
  if (t < 0.24) return 0.85f;
  if (t < 1.2) return static_cast<float>(0.6 * std::exp(-(t - 0.24) * 5));
  return 0.0f;
}

}  // namespace render
