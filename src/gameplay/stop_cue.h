// When the stop hint comes: the "StopTutorial" mark is laid under the train at the moment braking with
// the engine button (the engine's full brake) from the speed being driven, after a moment to react,
// brings it to a stand at the platform's stop board. A fixed mark would come too late at speed and
// long before the platform when creeping.
#pragma once

#include "gameplay/route_guide.h"
#include "platform/engine/component.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class StopCue final : public engine::Behaviour<StopCue> {
 public:
  static void describe(engine::ClassBuilder<StopCue>& c);

  engine::Ref<RouteGuide> guide;
  engine::Ref<rail::Locomotive> train;
  engine::ObjectRef zone;                   // the level's "StopTutorial" trigger zone
  float stopAt = 0;                         // where the train should stand, along the way (the stop board)
  static constexpr float kReaction = 0.6f;  // s of game time between the hint and the press

  /// The distance to `stopAt` at which the hint must show for a train at `kmh`.
  float cueDistance(float kmh) const;

  void onStart() override;
  void onUpdate() override;

 private:
  bool laid_ = false;
};

}  // namespace gameplay
