// An animation player that plays a named state: a timed move of the object's local pose.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

struct AnimKey {
  float time = 0;
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
};

struct AnimState {
  std::string name;
  std::vector<AnimKey> keys;  // in time order; the state lasts until the last key
};

class Animator final : public Behaviour<Animator> {
 public:
  static void describe(ClassBuilder<Animator>& c);
  std::vector<AnimState> states;
  /// When set, the state the player starts over from each time it is enabled (its default pose).
  std::string entryState;
  /// Starts the named state from its beginning; faults when there is no such state.
  void play(const std::string& state);
  const std::string& current() const { return current_; }
  bool finished() const;
  void onEnable() override;
  void onUpdate() override;

 private:
  void apply();
  std::string current_;
  float t_ = 0;
};

}  // namespace engine
