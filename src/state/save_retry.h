// Tries again, every few seconds, to save what the disk refused: space freed while the game runs
// saves the session's progress without waiting for the player's next change.
#pragma once

#include "platform/engine/component.h"

namespace state {

class SaveRetry final : public engine::Behaviour<SaveRetry> {
 public:
  static void describe(engine::ClassBuilder<SaveRetry>& c);

  /// Real seconds between tries: a try is one small transaction, so this costs nothing while it fails.
  static constexpr double kIntervalSeconds = 3;

  /// Starts the tries (once a launch; a second call changes nothing). They stop when all is saved.
  static void start(engine::Engine& e);

  void onUpdate() override;

  double next = 0;  // unscaled time of the next try
};

}  // namespace state
