// Thunder at irregular moments: the storm's sound plays once per strike, after waits drawn from a
// generator seeded by the level, so every run of a level hears (and sees) the same storm. Sometimes a
// second strike follows close on the first. The renderer's lightning flashes with each play.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/seeded_random.h"

namespace gameplay {

class Thunderstorm final : public engine::Behaviour<Thunderstorm> {
 public:
  static void describe(engine::ClassBuilder<Thunderstorm>& c);

  float shortest = 3.5f, longest = 13;  // game seconds between strikes
  float firstAfter = 2.5f;
  int32_t level = -1;  // whose storm; -1: the level being played

  /// The generator's start for `level`: the same level, the same storm.
  static uint32_t seedOf(int32_t level) { return 0x9e3779b9u ^ (static_cast<uint32_t>(level) * 2654435761u); }
  uint64_t strikes() const { return strikes_; }
  /// Game seconds until the next strike.
  double untilNext() const { return untilNext_; }

  void onEnable() override;
  void onUpdate() override;

 private:
  engine::SeededRandom random_;
  double untilNext_ = 0;
  uint64_t strikes_ = 0;
};

}  // namespace gameplay
