// The finish: when the train rolls in under the arch, confetti bursts over it and a chime rings.
#pragma once

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"

namespace gameplay {

class FinishCelebration final : public engine::Behaviour<FinishCelebration> {
 public:
  static void describe(engine::ClassBuilder<FinishCelebration>& c);

  engine::ObjectRef confetti;  // holds a Burst
  engine::Vec3 burstAt{0};     // over the arch
  engine::Ref<engine::AudioSource> chime;
  bool celebrated() const { return celebrated_; }

  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool celebrated_ = false;
};

}  // namespace gameplay
