// The ghost of the level's best run: a see-through copy of that run's train, posed every frame where
// the best run's train was at the same game time of its run. Only drawn: it has no collider, no sound
// and no part in the simulation, and it is kept out of the scene (across loads) so that the run's
// digest never sees it.
#pragma once

#include <memory>
#include <vector>

#include "gameplay/ghost_trail.h"
#include "platform/engine/component.h"

namespace gameplay {

class GhostTrain final : public engine::Behaviour<GhostTrain> {
 public:
  static void describe(engine::ClassBuilder<GhostTrain>& c);

  std::shared_ptr<const GhostTrail> trail;
  double startedAt = 0;                   // game time the live run started at
  std::vector<engine::ObjectRef> bodies;  // the ghost's locomotive root, then its cars
  engine::ObjectRef live;                 // the train driven now (its root)

  /// Game seconds of the best run the ghost shows now.
  double seconds() const;
  /// Metres the ghost's locomotive is ahead of the live one, along the live one's heading (behind: less
  /// than 0).
  float ahead() const;
  /// Poses the bodies for game time `now`.
  void place(double now);
  void onLateUpdate() override;
};

/// Tints every mesh under `root` see-through and pale.
void ghostLook(engine::Object& root);

}  // namespace gameplay
