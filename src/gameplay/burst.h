// Bits thrown out from a point that fall and fade: the sparks and smoke of a crash, the confetti of a
// finish.
// Each bit is a small object of its own, destroyed when its time is up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/seeded_random.h"

namespace gameplay {

class Burst final : public engine::Behaviour<Burst> {
 public:
  static void describe(engine::ClassBuilder<Burst>& c);

  int count = 40;
  float speed = 9;  // m/s at the start, spread about it
  float up = 0.6f;  // how much of it goes upwards (0 level, 1 straight up)
  float gravity = 9.8f;
  float life = 1.6f;  // game seconds
  float size = 0.15f;
  std::vector<engine::Vec4> colors{{1, 0.7f, 0.2f, 1}};
  bool glow = true;  // sparks light themselves; confetti takes the scene's light
  std::string mesh = "box";
  float grow = 0;    // how many times its size a bit has grown by the end of its life (smoke); 0 shrinks
  bool spin = true;  // bits tumble as they fly
  /// With reduced motion a burst is calm: a third of the bits, thrown slower, not spinning.
  static constexpr int kCalmShare = 3;
  static constexpr float kCalmSpeed = 0.4f;

  /// Throws a burst from `at` (world position); a new one may follow before the last has fallen.
  void fire(const engine::Vec3& at);
  size_t live() const { return bits_.size(); }

  void onUpdate() override;

 private:
  struct Bit {
    engine::ObjectRef object;
    engine::Vec3 position{0};  // world
    engine::Vec3 velocity{0};
    float age = 0;
  };
  std::vector<Bit> bits_;
  bool calm_ = false;
  engine::SeededRandom random_{0x2545f491u};
};

}  // namespace gameplay
