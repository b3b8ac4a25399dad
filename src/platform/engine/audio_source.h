// Sound objects: a clip that plays while its object is active, looped or once.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace engine {

/// The output backend mixes every playing source at the global volume; headless nothing is heard.
class AudioSource final : public Behaviour<AudioSource> {
 public:
  static void describe(ClassBuilder<AudioSource>& c);
  std::string clip;     // name of a synthesised clip
  double length = 1.0;  // seconds of a single play
  bool loop = false;
  bool playOnEnable = true;
  float volume = 1.0f;
  float pitch = 1.0f;  // the backend may vary it (engine hum)

  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const;
  /// Real seconds since the current play began (the backend restarts its voice when this resets).
  double playTime() const;
  uint64_t playCount() const { return plays_; }

  void onEnable() override;
  void onDisable() override { stop(); }

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  uint64_t plays_ = 0;
};

}  // namespace engine
