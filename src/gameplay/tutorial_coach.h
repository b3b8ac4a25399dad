// The hints that tell a new driver what comes next, beside the tutorial marks of the level flow: the
// first hint goes once the train moves, a full brake ends the stop hint as the engine press does, a train
// stopped by the stop hint is told how to go on, the
// level-3 station sign is shown, and a red signal ahead is announced while there is room to stop.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class TutorialCoach final : public engine::Behaviour<TutorialCoach> {
 public:
  static void describe(engine::ClassBuilder<TutorialCoach>& c);

  engine::Ref<rail::Locomotive> train;
  engine::ObjectRef firstHint;      // "press ENGINE, then the throttle": goes once the train moves
  engine::ObjectRef stopHint;       // the stop hint; when the engine press that ends it has stopped the train...
  engine::ObjectRef goOnHint;       // ...this says how to drive on, until the train moves again
  engine::ObjectRef throttleHint;   // the same for a train the brakes stopped, its engine still on
  engine::ObjectRef stationMark;    // switched on by the level-3 stop mark, under a hint that stays hidden
  engine::ObjectRef stationSign;    // so this shows it, until the train has left the station
  engine::ObjectRef signalWarning;  // shown while a red signal lies ahead within warning range

  /// How far ahead a red signal is announced at a speed (km/h, full brake in km/h per second): the
  /// braking distance and a margin to react.
  static float warningRange(float kmh, float fullBrake);

  void onUpdate() override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  bool stopSeen_ = false, stopDone_ = false, stationLeft_ = false;
};

}  // namespace gameplay
