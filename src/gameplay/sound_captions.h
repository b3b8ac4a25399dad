// Short captions in a corner for the sound cues a player should not miss: the horn, the bell, thunder,
// the station's chime, a crash, a signal turning green. A cue is captioned when its clip has a text
// "caption.<clip>" in the string table, so which sounds speak is data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace gameplay {

class SoundCaptions final : public engine::Behaviour<SoundCaptions> {
 public:
  static void describe(engine::ClassBuilder<SoundCaptions>& c);

  engine::ObjectRef box;  // shown while a caption is
  engine::Ref<engine::UiText> label;
  /// Game-independent seconds a caption stays (real time: a paused game still lets it be read).
  static constexpr double kShownSeconds = 3;
  /// Captions shown at once, the newest last.
  static constexpr size_t kLines = 2;

  void onUpdate() override;
  /// What is captioned now, one cue a line.
  std::string shown() const;

 private:
  struct Line {
    std::string key;
    double until = 0;
  };
  struct Seen {
    uint32_t generation = 0;
    uint64_t plays = 0;
  };
  void say(const std::string& key, double now);
  std::vector<Line> lines_;
  // By component slot, looked at every frame: a slot's entry is reset when another component takes it.
  std::vector<Seen> sounds_;
  std::vector<signed char> greens_;  // -1: not seen yet, else whether it showed green
};

}  // namespace gameplay
