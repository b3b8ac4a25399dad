// What the player sees, feels and hears of the train beyond driving it: sparks, a shaken view and a
// crash when it meets a hazard; the rails' clatter at every joint, quicker and louder with speed.
#pragma once

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/render_components.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class TrainEffects final : public engine::Behaviour<TrainEffects> {
 public:
  static void describe(engine::ClassBuilder<TrainEffects>& c);

  engine::Ref<rail::Locomotive> train;
  engine::ObjectRef sparks;  // holds a Burst
  engine::Ref<engine::AudioSource> crashSound, clatter;
  engine::Ref<engine::CameraShake> shake;
  float railLength = 12.5f;  // metres between joints
  bool crashed() const { return crashed_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onUpdate() override;

 private:
  bool crashed_ = false;
  double lastJoint_ = 0;
  bool second_ = false;  // the second wheel set over the same joint
  double secondAt_ = 0;
};

}  // namespace gameplay
