// Lightning: when it strikes and how bright the flash is. A strike comes with the start of a play (or a
// loop) of a live sound of the clip a lightning weather names; while such a weather is active without
// one, a schedule of our own strikes and asks the sound output for that clip. No GL here.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/seeded_random.h"

namespace render {

class Lightning {
 public:
  /// Advances `dt` real seconds. True on the frame a strike begins.
  bool update(engine::Engine& e, double dt);
  /// Brightness of the flash now, 0 to 1.
  float flash() const;
  /// The most a gentle strike brightens the sky, and how long it takes to rise to that: far slower and
  /// dimmer than a flash, so the light never flickers (at most one change a second, and a small one).
  static constexpr float kGentlePeak = 0.22f;
  static constexpr double kGentleRise = 0.8, kGentleFall = 2.0;
  /// The last strike came from our own schedule: nobody plays its thunder unless the output does.
  bool needsThunder() const { return ownStrike_; }
  /// The clip the stormy weather names for its thunder; empty when none does.
  const std::string& thunderClip() const { return thunderClip_; }

 private:
  double sinceStrike_ = 1e9;
  double untilNext_ = 2.5;
  engine::SeededRandom random_{0x9e3779b9u};
  bool ownStrike_ = false;
  bool gentle_ = false;
  std::string thunderClip_;
  struct Seen {
    uint32_t generation = 0;
    uint64_t plays = 0;
    long long loops = 0;
    bool playing = false;
  };
  std::unordered_map<uint32_t, Seen> thunder_;
};

}  // namespace render
