// Short vibrations the player feels: a crash, the horn and the finish. The player may turn them off in the
// settings (kept in the store, on until then).
#pragma once

#include "platform/engine/component.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class Haptics final : public engine::Behaviour<Haptics> {
 public:
  static void describe(engine::ClassBuilder<Haptics>& c);
  static constexpr int kCrashMs = 250;
  static constexpr int kHornMs = 60;
  static constexpr int kFinishMs = 120;

  /// Vibrates for `milliseconds` unless the player turned vibration off.
  static void pulse(engine::Engine& e, int milliseconds);

  engine::Ref<rail::Locomotive> train;

  /// The horn's start, whether the panel's button or a key sounded it.
  void onUpdate() override;

 private:
  bool hornWas_ = false;
};

}  // namespace gameplay
