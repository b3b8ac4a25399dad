// What the player sees, feels and hears of the train beyond driving it: when it meets a hazard, sparks,
// smoke, a shaken view, the crash and the locomotive thrown off the rails (the shown model lurches,
// rolls and sinks at its front); the rails' clatter at every joint, quicker and louder with speed.
#pragma once

#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/render_components.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class TrainEffects final : public engine::Behaviour<TrainEffects> {
 public:
  static void describe(engine::ClassBuilder<TrainEffects>& c);

  engine::Ref<rail::Locomotive> train;
  engine::ObjectRef sparks;               // holds a Burst
  engine::ObjectRef smoke;                // holds a Burst
  std::vector<engine::ObjectRef> models;  // the train's models: the one shown derails
  // The derailment at its worst, reached in `derailSeconds`: degrees of roll and yaw, metres aside.
  float derailRoll = 9, derailYaw = 7, derailAside = 0.8f, derailSeconds = 0.45f;
  engine::Ref<engine::AudioSource> crashSound, clatter;
  engine::Ref<engine::CameraShake> shake;
  float railLength = 12.5f;  // metres between joints
  bool crashed() const { return crashed_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  bool crashed_ = false;
  float sinceCrash_ = 0;
  double lastJoint_ = 0;
  bool second_ = false;  // the second wheel set over the same joint
  double secondAt_ = 0;
};

}  // namespace gameplay
