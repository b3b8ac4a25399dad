// A level crossing in a town: its barriers come down and its lamps flash while the watched train is
// near, and the road's cars stop at the line until the barriers are up again.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class LevelCrossing final : public engine::Behaviour<LevelCrossing> {
 public:
  static void describe(engine::ClassBuilder<LevelCrossing>& c);

  engine::ObjectRef watch;                  // the player's train root
  float closeAt = 160;                      // metres: a train coming this near closes the crossing
  float clearAt = 25;                       // and once past, this far away opens it again
  std::vector<engine::ObjectRef> barriers;  // arms that turn down about their local z
  std::vector<engine::ObjectRef> lamps;     // shown in turn while closed
  /// The cars on the road: each drives along the road's +z (lane to its right), from -reach to +reach.
  struct Car {
    engine::ObjectRef object;
    float at = 0;  // along the road, metres from the line
    int way = 1;   // +1 along the road's +z, -1 the other way
  };
  std::vector<Car> cars;
  float reach = 180;
  float speed = 11;    // m/s
  float stopLine = 9;  // metres from the line where cars wait

  bool closed() const { return closed_; }
  /// How far down the barriers are, 0 up to 1 down.
  float lowered() const { return lowered_; }

  void onFixedUpdate(double dt) override;

 private:
  bool closed_ = false;
  float lowered_ = 0;
  float posed_ = -1;  // the lowering the barriers were last turned to
  float clock_ = 0;
};

}  // namespace gameplay
